// Proving a board winnable without holding a frame: the solver's search (Solver.h) as a task
// that works in slices. The game calls Advance once a frame with a slice of at most 4 ms (or
// runs it to the end off the main thread where the platform has threads); the tools call Run.
// A task gives up once it has worked for its budget (5 s by default), and says so: a board it
// could not prove is "not proven", never a hang.
//
// Verdicts: the fewest swipes when the breadth-first search completed (Shortest), some
// solution when only the best-first fallback found one (Found), no solution at all because
// every reachable state was seen (Unwinnable, with the reason: a cell no swipe ever paints, or
// no order of swipes that fills the board), or the budget ran out (OutOfBudget).
// Deterministic: the slices only cut the same search into pieces, so a board always gets the
// same solution however it was sliced.
#pragma once

#include <memory>
#include <string>

#include "Board/LevelModel.h"
#include "Levels/Solver.h"

namespace Levels {

enum class ProofVerdict { Running, Shortest, Found, Unwinnable, OutOfBudget, BadBoard };
// "running", "shortest", "found", "unwinnable", "out of budget", "bad board".
const char* VerdictName(ProofVerdict verdict);

// The slice a frame gives a proof (or the endless run's maker): 3 ms asked, so that a call,
// which checks the clock only every few states, ends within 4 ms (bench/ProofBench's
// SliceOverrun measures it over the shipped levels).
inline constexpr double FrameSliceSeconds = 0.003;

struct ProofBudget {
    double workSeconds = 5.0; // give up after this much work in all
    SolveLimits limits;       // the states the search may keep
};

class ProofTask {
public:
    // A task for the board the game builds from `level`. A level the board model cannot stand
    // for is done at once with verdict BadBoard and the model's problem as the reason.
    explicit ProofTask(const LevelModel& level, const ProofBudget& budget = {});
    // A task for a board already built (the tools, the generator).
    explicit ProofTask(const Board& board, const ProofBudget& budget = {});
    ~ProofTask();
    ProofTask(ProofTask&&) noexcept;
    ProofTask& operator=(ProofTask&&) noexcept;

    // Works for at most about `seconds` of wall-clock time (the search checks the clock every
    // few hundred states); returns true once the task is done.
    bool Advance(double seconds);
    // Works to the end in one call (tools, tests, a worker thread).
    void Run();

    bool Done() const;
    ProofVerdict Verdict() const;
    // Shortest or Found: the board is proven, and Par() is its solution's swipes.
    bool Proven() const;
    int Par() const;
    const Solution& Result() const;
    // Why the board is not proven, in the player's words: "the cell 3,4 can never be painted",
    // "no order of swipes fills the board", "the search ran out of its 5 s budget", or the
    // board model's problem. Empty while running or when proven.
    const std::string& Reason() const;
    // Seconds of work done so far.
    double WorkSeconds() const;

private:
    struct Search;
    std::unique_ptr<Search> _search;
};

} // namespace Levels
