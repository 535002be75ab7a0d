// The player's saved progress: one record for the whole run, in the file "(GameData)" plus the
// device extension, opened on first use of GameData::instance() and written by the toolkit at
// the save points. The progression rules (Flow/LevelProgression.h) change it in memory only.
#pragma once

#include <cstdint>

#include "Vorl/Serializable.h"

class GameData : public Vorl::Serializable<GameData> {
public:
    static constexpr const char* fullName = "GameData";

    int32_t currentLevel = 0;    // levels won so far; the label shows currentLevel + 1; RandomSeed's noise index
    int32_t targetLevel = 0;     // id of the level file to play next (before the maxLevel bound)
    int32_t levelCircle = 0;     // new levels unlocked since the last repeat pick
    int32_t unlockedLevel = 0;   // id of the newest unlocked level
    int32_t repeatAmount = 0;    // repeat levels still to come in the current repeat cycle
    bool isRequestRated = false; // kept in the record; no rule reads or sets it
    bool isHaptic = true;        // haptic feedback on

    // Counters below 0 (a hand-edited or damaged file) are read as 0, each on its own, with a
    // warning; the other fields stay as they were saved.
    void KeepInRange();

    template <class V>
    void Fields(V& v) {
        v("currentLevel", currentLevel);
        v("targetLevel", targetLevel);
        v("levelCircle", levelCircle);
        v("unlockedLevel", unlockedLevel);
        v("repeatAmount", repeatAmount);
        v("isRequestRated", isRequestRated);
        v("isHaptic", isHaptic);
    }
};
