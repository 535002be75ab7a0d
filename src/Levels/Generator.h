// The level generator: the shipped set of levels from one seed. Level n gets a plan from the
// difficulty curve (board size, kind of layout, walls, enemies, how many swipes its solution
// should take); layouts of that kind are drawn until one is winnable on the board rules
// without a capture tie, needs a number of swipes in the plan's range and differs from every
// level before it. The same seed always gives the same files: the random numbers are our own
// (SplitMix64), not the standard library's distributions, which differ between libraries.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Board/LevelModel.h"
#include "Levels/Solver.h"

namespace Levels {

class Random {
public:
    explicit Random(uint64_t seed) : _state(seed) {}
    uint64_t Next();
    // Uniform in [low, high], both included.
    int Between(int low, int high);
    double Unit(); // [0, 1)
    bool Chance(double probability) { return Unit() < probability; }

private:
    uint64_t _state;
};

enum class Layout {
    Open,      // no walls
    Pockets,   // a few short bars and single blocks against the border
    Bars,      // straight bars across the board
    Blocks,    // rectangular blocks
    Mirrored,  // bars and blocks mirrored left to right
    Rotated,   // bars and blocks repeated by a half turn about the centre
    Corridors, // long walls with doorways, making lanes
    Rooms,     // walls dividing the board into rooms joined by doorways
    Outline,   // notches cut from the border and corners: L, T and cross shapes
    Pillars,   // single-cell pillars on a loose lattice
};
const char* LayoutName(Layout layout);

struct LevelPlan {
    int id = 0;
    int width = 0;
    int height = 0;
    Layout layout = Layout::Open;
    int wallPieces = 0; // how many bars / blocks / notches to draw (per layout)
    int enemies = 0;
    int minSwipes = 1;  // the solution found must take at least this many swipes
    int maxSwipes = 99; // and at most this many
};

// The difficulty curve: the plan of level `id` among `count`.
LevelPlan PlanFor(int id, int count);

struct GeneratedLevel {
    LevelModel level;
    LevelPlan plan;
    Solution solution;
    int attempts = 0;
    bool withinPlan = true; // false: no layout met the swipe range, the closest one was kept
};

// The random numbers of level `plan.id` of the set with seed `seed`.
Random LevelRandom(const LevelPlan& plan, uint64_t seed);

// One attempt at a level for `plan`: a layout of its kind is drawn, the start and the enemies
// placed, and the level kept when it passes the cheap tests (some walls where the layout has
// walls, at most 30 % of the board walled, every cell reachable, not too alike any of
// `previous`, a board the rules can stand for). Whether it is winnable is the caller's proof.
std::optional<LevelModel> DrawCandidate(const LevelPlan& plan, Random& random, const std::vector<LevelModel>& previous);

// How many swipes `swipes` lies outside the plan's range (0 within it).
int SwipesOffPlan(const LevelPlan& plan, int swipes);

// Draws layouts for `plan` until one is accepted; `previous` are the levels already made (no
// two alike).
GeneratedLevel GenerateLevel(const LevelPlan& plan, uint64_t seed, const std::vector<LevelModel>& previous);

// Whether two levels are too much alike: the same size and most of their walls and enemies
// on the same cells.
bool TooAlike(const LevelModel& a, const LevelModel& b);

// The first `count` levels of a set of `planned` levels (0: of `count`), level by level;
// `progress` hears of each level as it is made.
std::vector<GeneratedLevel>
GenerateSet(int count, uint64_t seed, const std::function<void(const GeneratedLevel&)>& progress = {}, int planned = 0);

} // namespace Levels
