// The saved progress as read: counters that cannot be below 0 are brought back, one by one.
#include "Flow/GameData.h"

#include <string>

#include "Engine/Log.h"

namespace {

void AtLeastZero(const char* name, int32_t& value) {
    if (value >= 0) return;
    // The value itself stays out of the log, as everything read from a saved record does.
    Engine::Log::Warning(std::string("GameData.") + name + " is below 0; reading it as 0.");
    value = 0;
}

} // namespace

void GameData::KeepInRange() {
    AtLeastZero("currentLevel", currentLevel);
    AtLeastZero("targetLevel", targetLevel);
    AtLeastZero("levelCircle", levelCircle);
    AtLeastZero("unlockedLevel", unlockedLevel);
    AtLeastZero("repeatAmount", repeatAmount);
}
