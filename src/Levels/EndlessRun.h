// The endless run's boards: board `step` of the run with seed `seed`, made on the device and
// proven winnable before it is shown. The boards get harder step by step along the curve the
// shipped set follows (size, walls, enemies, par; EndlessPlan), and no board repeats within a
// run. Making one works in slices as ProofTask does, so the game makes the next board while the
// current one is played and never holds a frame.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Board/LevelModel.h"
#include "Levels/Generator.h"
#include "Levels/ProofTask.h"

namespace Levels {

// The plan of step `step` (0 first) of an endless run: the shipped curve's plan of a level at
// the same place, held at the late levels' plan (14 x 20, 8 walls, 6 enemies) once the curve
// ends.
LevelPlan EndlessPlan(int step);

// How hard a board is by the curve's measure: its area in cells (width x height), its wall
// cells, its enemies and its par. One board is at least as hard as another when it is so in
// every part; boards that trade one part for another (more cells but fewer walls) are not
// ordered (a partial order: neither <= nor >= holds).
//
// The floor of a step (PlanHardness) is the plan's area, wall pieces, enemies and fewest
// swipes asked; the floors never go down along the steps, and every board of a run is at least
// as hard as the floor of its step (the maker accepts nothing else). So board k + 1 is harder
// than or as hard as everything the curve asked of board k, while its own par may still fall
// within its step's range below an earlier board's.
struct Hardness {
    int cells = 0, walls = 0, enemies = 0, par = 0;
    friend bool operator==(const Hardness&, const Hardness&) = default;
    friend std::partial_ordering operator<=>(const Hardness& a, const Hardness& b);
};
Hardness PlanHardness(const LevelPlan& plan);
Hardness BoardHardness(const LevelModel& level, int par);

struct EndlessBoard {
    LevelModel level;
    int step = 0;
    int par = 0;
    bool shortest = false; // par is the fewest swipes (else some solution's swipes)
    int attempts = 0;      // layouts drawn for it
    std::string solution;  // one letter per swipe (U, D, L, R)
};

class EndlessMaker {
public:
    // Starts making board `step` of run `seed`; `earlier` are the run's boards so far (none
    // repeats).
    EndlessMaker(uint64_t seed, int step, std::vector<LevelModel> earlier = {});
    ~EndlessMaker();
    EndlessMaker(EndlessMaker&&) noexcept;
    EndlessMaker& operator=(EndlessMaker&&) noexcept;

    // Works for at most about `seconds`; true once the board is made and proven.
    bool Advance(double seconds);
    void Run();
    bool Done() const;
    // The proven board (valid once Done()).
    const EndlessBoard& Board() const;

private:
    struct Work;
    std::unique_ptr<Work> _work;
};

} // namespace Levels
