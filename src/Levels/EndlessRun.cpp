// Sections:
//   [Plan]      the steps of a run along the shipped curve, and the measure of hardness
//   [Maker]     drawing, proving and accepting the board of one step, in slices
#include "Levels/EndlessRun.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include "Board/LevelFile.h"

namespace Levels {

// [Plan] -----------------------------------------------------------------------------------------

namespace {

// The shipped set the curve is drawn for, the first of its levels a run starts from (the first
// with an enemy, past the teaching boards) and how far along the curve each step goes.
constexpr int CurveLevels = 200;
constexpr int FirstLevel = 10;
constexpr int LevelsPerStep = 4;

bool Breather(int id) { return id >= 10 && id % 23 == 0; }

// The curve's plan of level `id`, but never an open breather: a run has no rests, so a
// breather's place takes the layout of the level before it.
LevelPlan CurvePlan(int id) {
    LevelPlan plan = PlanFor(Breather(id) ? id - 1 : id, CurveLevels);
    plan.id = id;
    return plan;
}

int CurveLevel(int step) { return std::min(CurveLevels - 1, FirstLevel + LevelsPerStep * std::max(0, step)); }

} // namespace

LevelPlan EndlessPlan(int step) {
    // The curve wobbles (a level now and then a size smaller, fewer swipes for lanes and rooms);
    // a run only climbs: each part is the largest the curve asked of any step so far.
    const int id = CurveLevel(step);
    LevelPlan plan = CurvePlan(id);
    for (int earlier = FirstLevel; earlier < id; earlier += LevelsPerStep) {
        const LevelPlan before = CurvePlan(earlier);
        plan.width = std::max(plan.width, before.width);
        plan.height = std::max(plan.height, before.height);
        plan.wallPieces = std::max(plan.wallPieces, before.wallPieces);
        plan.enemies = std::max(plan.enemies, before.enemies);
        plan.minSwipes = std::max(plan.minSwipes, before.minSwipes);
        plan.maxSwipes = std::max(plan.maxSwipes, before.maxSwipes);
    }
    plan.maxSwipes = std::max(plan.maxSwipes, plan.minSwipes + 3);
    // Past the curve's end the plan holds, and the kinds of layout keep taking turns.
    if (step > (CurveLevels - 1 - FirstLevel) / LevelsPerStep) {
        const LevelPlan late = CurvePlan(CurveLevels - 1 - step % 16);
        plan.layout = late.layout;
    }
    // Lanes, rooms and pillars leave so few ways to go that a board of them rarely needs the
    // swipes a run asks by then; their turns go to the layouts of bars and blocks.
    if (plan.layout == Layout::Corridors) plan.layout = Layout::Bars;
    if (plan.layout == Layout::Rooms) plan.layout = Layout::Blocks;
    if (plan.layout == Layout::Pillars) plan.layout = Layout::Rotated;
    plan.id = id;
    return plan;
}

std::partial_ordering operator<=>(const Hardness& a, const Hardness& b) {
    const int parts[4][2] = {{a.cells, b.cells}, {a.walls, b.walls}, {a.enemies, b.enemies}, {a.par, b.par}};
    bool less = false, greater = false;
    for (const auto& [x, y] : parts) {
        less |= x < y;
        greater |= x > y;
    }
    if (less && greater) return std::partial_ordering::unordered;
    return less      ? std::partial_ordering::less
           : greater ? std::partial_ordering::greater
                     : std::partial_ordering::equivalent;
}

Hardness PlanHardness(const LevelPlan& plan) {
    return {plan.width * plan.height, plan.wallPieces, plan.enemies, plan.minSwipes};
}

Hardness BoardHardness(const LevelModel& level, int par) {
    Hardness hardness;
    hardness.cells = level.Dimensions.x * level.Dimensions.y;
    for (int x = 0; x < level.Dimensions.x; ++x)
        for (int y = 0; y < level.Dimensions.y; ++y) hardness.walls += LevelFile::IsCovered(level, x, y);
    hardness.enemies = static_cast<int>(level.EnemyModels.size());
    hardness.par = par;
    return hardness;
}

// [Maker] ----------------------------------------------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

// A candidate's proof is bounded by states, never by seconds, so that a run's boards are the
// same on a slow phone and a fast desktop. A short breadth-first look finds the fewest swipes
// on boards that have few ways to go; the best-first fallback finds some solution on most of
// the rest within a few thousand states. A candidate that needs more is dropped: another
// layout is cheaper than a long proof (on the late plan a proof takes about 1 ms this way,
// the full search of the generator 10 to 100 times that).
const SolveLimits CandidateLimits{200, 3000};
// Layouts drawn before the closest proven one is taken (par outside the step's range, but at
// least the step's fewest swipes); past the second figure any proven board is taken.
constexpr int Attempts = 400;
constexpr int LastResort = 2000;

uint64_t StepSeed(uint64_t seed, int step) {
    uint64_t z = seed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(step) * 0xbf58476d1ce4e5b9ull + 0x6a09e667u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    return z ^ (z >> 27);
}

} // namespace

struct EndlessMaker::Work {
    LevelPlan plan;
    Hardness floor;
    Random random;
    std::vector<LevelModel> earlier;
    std::optional<LevelModel> candidate;
    std::optional<ProofTask> proof;
    int attempts = 0;
    std::optional<EndlessBoard> closest; // the best proven board outside the step's range
    int closestDistance = std::numeric_limits<int>::max();
    EndlessBoard board;
    bool done = false;

    Work(uint64_t seed, int step, std::vector<LevelModel> before)
        : plan(EndlessPlan(step)), floor(PlanHardness(plan)), random(StepSeed(seed, step)), earlier(std::move(before)) {
        board.step = step;
    }

    void Accept(EndlessBoard made) {
        board = std::move(made);
        board.attempts = attempts;
        done = true;
        candidate.reset();
        proof.reset();
    }

    // Judges a finished proof: the board is taken when it fits the step, kept as the closest
    // so far when it is proven but its par is off the range.
    void Judge() {
        const ProofTask& task = *proof;
        if (task.Proven()) {
            EndlessBoard made;
            made.level = std::move(*candidate);
            made.step = board.step;
            made.par = task.Par();
            made.shortest = task.Verdict() == ProofVerdict::Shortest;
            made.solution = task.Result().Letters();
            const int off = SwipesOffPlan(plan, made.par);
            if (off == 0) return Accept(std::move(made));
            // Too few swipes misses the floor; too many is only a longer board.
            const int distance = made.par < plan.minSwipes ? LastResort + off : off;
            if (distance < closestDistance) {
                closestDistance = distance;
                closest = std::move(made);
            }
        }
        candidate.reset();
        proof.reset();
        if (closest && (attempts >= LastResort || (attempts >= Attempts && closestDistance < LastResort)))
            Accept(std::move(*closest));
    }

    // One step of the work: draw a layout, or give the proof of the drawn one some time.
    void Step(double seconds) {
        if (!proof) {
            ++attempts;
            candidate = DrawCandidate(plan, random, earlier);
            if (!candidate) return;
            // Too few wall cells for the step (its size and enemies are the plan's own).
            if (!(BoardHardness(*candidate, plan.minSwipes) >= floor)) {
                candidate.reset();
                return;
            }
            proof.emplace(*candidate, ProofBudget{std::numeric_limits<double>::infinity(), CandidateLimits});
        }
        if (proof->Advance(seconds)) Judge();
    }
};

EndlessMaker::EndlessMaker(uint64_t seed, int step, std::vector<LevelModel> earlier)
    : _work(std::make_unique<Work>(seed, step, std::move(earlier))) {}
EndlessMaker::~EndlessMaker() = default;
EndlessMaker::EndlessMaker(EndlessMaker&&) noexcept = default;
EndlessMaker& EndlessMaker::operator=(EndlessMaker&&) noexcept = default;

bool EndlessMaker::Advance(double seconds) {
    Work& work = *_work;
    const Clock::time_point started = Clock::now();
    while (!work.done) {
        const double left = seconds - std::chrono::duration<double>(Clock::now() - started).count();
        if (left <= 0.0) break;
        work.Step(left);
    }
    return work.done;
}

void EndlessMaker::Run() { Advance(std::numeric_limits<double>::infinity()); }
bool EndlessMaker::Done() const { return _work->done; }
const EndlessBoard& EndlessMaker::Board() const { return _work->board; }

} // namespace Levels
