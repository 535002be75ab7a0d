// The solver's search as a state machine that can stop after any state and go on later:
// breadth first while the states it may keep last, then the seeding of the best-first queue
// with what breadth first left unexpanded, then best first. Each phase keeps its place in the
// task, so cutting the search into slices never changes what it finds.
#include "Levels/ProofTask.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <queue>
#include <tuple>

#include "Levels/SearchParts.h"

namespace Levels {

const char* VerdictName(ProofVerdict verdict) {
    switch (verdict) {
    case ProofVerdict::Running: return "running";
    case ProofVerdict::Shortest: return "shortest";
    case ProofVerdict::Found: return "found";
    case ProofVerdict::Unwinnable: return "unwinnable";
    case ProofVerdict::OutOfBudget: return "out of budget";
    case ProofVerdict::BadBoard: return "bad board";
    }
    return "?";
}

namespace {

using Clock = std::chrono::steady_clock;

// How much work goes between two looks at the clock: a state expanded is four swipes played,
// a few microseconds on the largest boards; a state queued for best first is far cheaper.
constexpr int ExpansionsPerLook = 8;
constexpr int QueuedPerLook = 512;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

struct ProofTask::Search {
    enum class Phase { BreadthFirst, Seeding, BestFirst, Done };
    using Entry = std::tuple<int, int, size_t>; // unpainted, swipes, index

    ProofBudget budget;
    Board board;
    detail::StateStore store{0};
    Phase phase = Phase::BreadthFirst;
    size_t head = 0; // breadth first: the next state to expand; seeding: the next to queue
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    Solution solution;
    ProofVerdict verdict = ProofVerdict::Running;
    std::string reason;
    double work = 0.0;
    State current, next, queued; // reused so that a swipe tried costs no allocation of its own

    Search(Board b, const ProofBudget& proofBudget) : budget(proofBudget), board(std::move(b)) {
        const State start = StartState(board);
        store = detail::StateStore(start.painted.Words().size());
        store.Add(start, 0, Direction::None, 0);
    }

    void Finish(ProofVerdict how, std::string why = {}) {
        verdict = how;
        reason = std::move(why);
        phase = Phase::Done;
        solution.states = store.Count();
        // A finished proof keeps only its verdict and solution: the game holds the proof of
        // its board for the whole level, and the search's tables may be megabytes.
        store = detail::StateStore(0);
        decltype(open)().swap(open);
    }

    void Queue(size_t index) {
        store.Get(index, queued);
        const int left = board.cellCount - queued.painted.Count() - AliveEnemies(board, queued.painted);
        open.emplace(left, store.Depth(index), index);
    }

    // Tries the four swipes from state `index`; true when one of them wins. New states are
    // queued for best first when `queue` is set (the arena is breadth first's queue).
    bool Expand(size_t index, bool queue) {
        store.Get(index, current);
        const State& from = current;
        for (Direction swipe : Swipes) {
            switch (detail::Judge(Play(board, from, swipe), next)) {
            case detail::Step::Win: {
                solution.found = true;
                solution.swipes.assign(1, swipe);
                for (size_t at = index; at != 0; at = store.Parent(at)) solution.swipes.push_back(store.Move(at));
                std::reverse(solution.swipes.begin(), solution.swipes.end());
                return true;
            }
            case detail::Step::Next:
                if (next == from) break;
                if (store.Add(next, index, swipe, store.Depth(index) + 1) && queue) Queue(store.Count() - 1);
                break;
            case detail::Step::Unusable: break;
            }
        }
        return false;
    }

    // Every reachable state was seen and none wins: why, in the player's words.
    std::string WhyUnwinnable() const {
        std::vector<uint64_t> ever(store.Painted(0).size(), 0);
        for (size_t index = 0; index < store.Count(); ++index) {
            const auto painted = store.Painted(index);
            for (size_t w = 0; w < ever.size(); ++w) ever[w] |= painted[w];
        }
        for (int p = 0; p < board.Size(); ++p) {
            const bool painted = (ever[static_cast<size_t>(p) >> 6] >> (p & 63)) & 1u;
            // An enemy's cell counts as filled while the enemy stands on it.
            if (board.isCell[static_cast<size_t>(p)] && board.enemyAt[static_cast<size_t>(p)] < 0 && !painted)
                return "the cell " + std::to_string(board.X(p)) + "," + std::to_string(board.Y(p)) +
                       " can never be painted";
        }
        return "no order of swipes fills the board";
    }

    // One piece of work of the current phase; the phase moves on when its piece is the last.
    void Work(int pieces) {
        for (int i = 0; i < pieces && phase != Phase::Done; ++i) {
            switch (phase) {
            case Phase::BreadthFirst:
                if (head >= store.Count()) return Finish(ProofVerdict::Unwinnable, WhyUnwinnable());
                if (store.Count() >= budget.limits.breadthFirstStates) {
                    phase = Phase::Seeding;
                    break;
                }
                if (Expand(head++, false)) {
                    solution.shortest = true;
                    return Finish(ProofVerdict::Shortest);
                }
                break;
            case Phase::Seeding:
                for (int q = 0; q < QueuedPerLook / ExpansionsPerLook && head < store.Count(); ++q) Queue(head++);
                if (head >= store.Count()) phase = Phase::BestFirst;
                break;
            case Phase::BestFirst: {
                if (open.empty()) return Finish(ProofVerdict::Unwinnable, WhyUnwinnable());
                if (store.Count() >= budget.limits.bestFirstStates)
                    return Finish(ProofVerdict::OutOfBudget,
                                  "the search gave up after " + std::to_string(store.Count()) + " states");
                const size_t index = std::get<2>(open.top());
                open.pop();
                if (Expand(index, true)) return Finish(ProofVerdict::Found);
                break;
            }
            case Phase::Done: return;
            }
        }
    }
};

ProofTask::ProofTask(const LevelModel& level, const ProofBudget& budget) {
    std::string problem;
    std::optional<Board> board = Board::FromLevel(level, problem);
    if (!board) {
        _search = std::make_unique<Search>(Board{}, budget);
        _search->Finish(ProofVerdict::BadBoard, problem);
        return;
    }
    _search = std::make_unique<Search>(std::move(*board), budget);
}

ProofTask::ProofTask(const Board& board, const ProofBudget& budget)
    : _search(std::make_unique<Search>(board, budget)) {}

ProofTask::~ProofTask() = default;
ProofTask::ProofTask(ProofTask&&) noexcept = default;
ProofTask& ProofTask::operator=(ProofTask&&) noexcept = default;

bool ProofTask::Advance(double seconds) {
    Search& search = *_search;
    if (search.phase == Search::Phase::Done) return true;
    const Clock::time_point started = Clock::now();
    for (double before = 0.0;;) {
        // A growth of the search's tables is left to the start of the next slice, which then
        // has the whole slice for it: after half of this one, the pause could overrun it. (The
        // first piece of a call is always done, so that every call moves the search on.)
        if (before > 0.0 && before >= seconds * 0.5 && search.store.WouldGrow(ExpansionsPerLook * 4)) {
            search.work += before;
            return false;
        }
        search.Work(ExpansionsPerLook);
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        before = elapsed;
        if (search.phase == Search::Phase::Done) {
            search.work += elapsed;
            return true;
        }
        if (search.work + elapsed >= search.budget.workSeconds) {
            search.work += elapsed;
            search.Finish(ProofVerdict::OutOfBudget,
                          "the search ran out of its " + Seconds(search.budget.workSeconds) + " s budget");
            return true;
        }
        if (elapsed >= seconds) {
            search.work += elapsed;
            return false;
        }
    }
}

void ProofTask::Run() { Advance(std::numeric_limits<double>::infinity()); }

bool ProofTask::Done() const { return _search->phase == Search::Phase::Done; }
ProofVerdict ProofTask::Verdict() const { return _search->verdict; }
bool ProofTask::Proven() const {
    return _search->verdict == ProofVerdict::Shortest || _search->verdict == ProofVerdict::Found;
}
int ProofTask::Par() const { return Proven() ? static_cast<int>(_search->solution.swipes.size()) : 0; }
const Solution& ProofTask::Result() const { return _search->solution; }
const std::string& ProofTask::Reason() const { return _search->reason; }
double ProofTask::WorkSeconds() const { return _search->work; }

} // namespace Levels
