// How the saved progress moves at each win and which level file it names. The game plays the
// level ids in order until `repeatLevel` is passed; from then on a cycle of `repeatAmount` old
// levels (repeat picks from RandomSeed) follows every `repeatCircle` new ones, and once the last
// level is unlocked every win is a repeat pick. The rules only change GameData in memory; the
// toolkit saves it. The settings come from the game configuration's data; the caller passes them.
#pragma once

#include <cstdint>

class GameData;
class RandomSeed;

namespace LevelProgression {

// The configuration values the rules read (the construction defaults of the game settings).
struct Rules {
    int32_t maxLevel = 200;   // number of level files; ids 0 to maxLevel - 1
    int32_t repeatLevel = 20; // repeat cycles start only once unlockedLevel is greater than this
    int32_t repeatCircle = 2; // new levels between two repeat cycles
    int32_t repeatAmount = 4; // levels per repeat cycle
};

// What a win did to the progress. Beyond: the record has unlocked more levels than the rules'
// maxLevel, and nothing but currentLevel moves.
enum class Step { Unlock, Repeat, NewCycle, Beyond };

// The progression step of one win (a rewarded skip counts as one). Call it right after
// data.currentLevel has been raised by 1 for the win.
Step AdvanceAfterWin(GameData& data, const Rules& rules, RandomSeed& seed);

// Picks a repeat level: targetLevel := a level id below unlockedLevel, fixed by currentLevel
// and the seed; levelCircle := 0.
void DoRepeatLevel(GameData& data, RandomSeed& seed);

// LevelManager's reading of the record: the levels won so far, the level to play next, and
// the id of the level file to load, min(targetLevel, maxLevel - 1), never below 0.
int32_t GetRawLevel(const GameData& data);
int32_t GetLevel(const GameData& data);
int32_t CurrentLevelId(const GameData& data, int32_t maxLevel);

} // namespace LevelProgression
