#include "Flow/LevelProgression.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Flow/GameData.h"
#include "Flow/RandomSeed.h"
#include "Vorl/Rounding.h"
#include "Vorl/String.h"

namespace LevelProgression {

Step AdvanceAfterWin(GameData& data, const Rules& rules, RandomSeed& seed) {
    // A record that has unlocked more levels than this game has (saved under other settings)
    // names no level the rules could choose from: the win counts, the rest is kept as saved,
    // and the last level is played until settings that hold the record come back.
    if (data.unlockedLevel >= rules.maxLevel) {
        Engine::Log::Warning("The saved progress is past the last level; it is kept as it is.");
        return Step::Beyond;
    }
    if (data.repeatAmount >= 1) {
        data.repeatAmount -= 1;
        DoRepeatLevel(data, seed);
        return Step::Repeat;
    }
    // In 64 bits: a damaged save may hold counters at the ends of their range.
    const bool lastLevelUnlocked = static_cast<long long>(data.unlockedLevel) + 1 >= rules.maxLevel;
    const bool cycleDue = data.unlockedLevel > rules.repeatLevel && data.levelCircle >= rules.repeatCircle;
    if (lastLevelUnlocked || cycleDue) {
        data.repeatAmount = Vorl::detail::SaturatingAdd(rules.repeatAmount, -1);
        DoRepeatLevel(data, seed);
        return Step::NewCycle;
    }
    data.levelCircle = Vorl::detail::SaturatingAdd(data.levelCircle, 1);
    data.unlockedLevel = Vorl::detail::SaturatingAdd(data.unlockedLevel, 1);
    data.targetLevel = data.unlockedLevel;
    Engine::Log::Error(
        Vorl::String::format("Unlocked level: {0}, Current level {1}", data.unlockedLevel, data.currentLevel));
    return Step::Unlock;
}

void DoRepeatLevel(GameData& data, RandomSeed& seed) {
    data.targetLevel = seed.GetSeed(data.currentLevel, data.unlockedLevel);
    Engine::Log::Info(
        Vorl::String::format("Repeat level: {0}, Current level {1}", data.targetLevel, data.currentLevel));
    data.levelCircle = 0;
}

int32_t GetRawLevel(const GameData& data) { return data.currentLevel; }
int32_t GetLevel(const GameData& data) { return data.targetLevel; }

int32_t CurrentLevelId(const GameData& data, int32_t maxLevel) {
    // A damaged save may hold a negative target; level ids start at 0.
    return std::max(0, std::min(data.targetLevel, maxLevel - 1));
}

} // namespace LevelProgression
