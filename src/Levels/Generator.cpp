// Sections:
//   [Random]   SplitMix64 and the few draws the generator needs
//   [Curve]    the plan of each level
//   [Layouts]  drawing walls of each kind on a grid
//   [Accept]   start, enemies, the checks a layout must pass, and the set
#include "Levels/Generator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "Board/LevelFile.h"
#include "Levels/BoardRules.h"
#include "Levels/Framing.h"

namespace Levels {

// [Random] ---------------------------------------------------------------------------------------

uint64_t Random::Next() {
    uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int Random::Between(int low, int high) {
    if (high <= low) return low;
    return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
}

double Random::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

const char* LayoutName(Layout layout) {
    switch (layout) {
    case Layout::Open: return "open";
    case Layout::Pockets: return "pockets";
    case Layout::Bars: return "bars";
    case Layout::Blocks: return "blocks";
    case Layout::Mirrored: return "mirrored";
    case Layout::Rotated: return "rotated";
    case Layout::Corridors: return "corridors";
    case Layout::Rooms: return "rooms";
    case Layout::Outline: return "outline";
    case Layout::Pillars: return "pillars";
    }
    return "?";
}

// [Curve] ----------------------------------------------------------------------------------------

LevelPlan PlanFor(int id, int count) {
    LevelPlan plan;
    plan.id = id;
    const double t = count > 1 ? static_cast<double>(id) / (count - 1) : 0.0; // 0 .. 1 over the set
    // Boards grow from 5 x 7 to 14 x 20, a little faster at first; now and then a level is a
    // size smaller or larger than its neighbours, so that a bigger board is not always harder.
    static const int wobble[5] = {0, 0, -1, 0, 1};
    static const int first[10] = {5, 6, 6, 6, 5, 6, 7, 6, 7, 7};
    const int base = static_cast<int>(std::lround(5 + 9 * std::pow(t, 0.8)));
    plan.width = id < 10 ? first[id] : std::clamp(std::max(base, 6) + wobble[id % 5], 6, 14);
    plan.height = std::clamp(static_cast<int>(std::lround(plan.width * 1.42)), plan.width + 2, 20);
    if (id == 1) plan.height = 8;  // the capture's first board: a little wider than its neighbours
    if (id == 3) plan.height = 10; // the first pockets: a little taller

    // Teaching first: three open boards (the slide, then the capture), then pockets, then every
    // kind of layout in turn.
    static const Layout cycle[] = {Layout::Bars,    Layout::Blocks,  Layout::Mirrored,  Layout::Corridors,
                                   Layout::Outline, Layout::Rotated, Layout::Pillars,   Layout::Rooms,
                                   Layout::Pockets, Layout::Blocks,  Layout::Bars,      Layout::Mirrored,
                                   Layout::Outline, Layout::Rooms,   Layout::Corridors, Layout::Pillars};
    if (id < 3) plan.layout = Layout::Open;
    else if (id < 10)
        plan.layout = id % 2 ? Layout::Pockets : Layout::Bars;
    else
        plan.layout = cycle[(id * 7) % 16];
    const bool breather = id >= 10 && id % 23 == 0; // now and then an open field of enemies
    if (breather) plan.layout = Layout::Open;

    plan.wallPieces = id < 3 ? 0 : id < 10 ? 1 + (id - 3) / 3 : 2 + static_cast<int>(std::lround(6 * t));
    plan.enemies = id < 10 ? 0 : std::min(6, 1 + (id - 10) / 35) + (breather ? 1 : 0);

    // Swipes: four for the first board, around twenty-five at the end; the open fields are a
    // rest between harder levels.
    plan.minSwipes = id < 3 ? 4 : static_cast<int>(std::lround(4 + 18 * std::pow(t, 0.9)));
    plan.maxSwipes = plan.minSwipes + 3 + static_cast<int>(std::lround(12 * t));
    if (breather) {
        plan.minSwipes = std::max(5, plan.minSwipes / 2);
        plan.maxSwipes = plan.minSwipes + 6;
    }
    if (id < 3) plan.maxSwipes = 4 + 2 * id;
    // Lanes and rooms leave fewer ways to go wrong; they ask for a few swipes less.
    if (plan.layout == Layout::Corridors || plan.layout == Layout::Rooms)
        plan.minSwipes = std::max(4, plan.minSwipes * 5 / 6);
    return plan;
}

// [Layouts] --------------------------------------------------------------------------------------

namespace {

class Grid {
public:
    Grid(int width, int height) : width(width), height(height), _walls(static_cast<size_t>(width * height), 0) {}
    int width, height;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool Wall(int x, int y) const { return _walls[static_cast<size_t>(x * height + y)] != 0; }
    void Set(int x, int y, bool wall = true) {
        if (Inside(x, y)) _walls[static_cast<size_t>(x * height + y)] = wall;
    }
    void Rect(int x, int y, int w, int h) {
        for (int i = x; i < x + w; ++i)
            for (int j = y; j < y + h; ++j) Set(i, j);
    }
    int WallCount() const { return static_cast<int>(std::count(_walls.begin(), _walls.end(), 1)); }

private:
    std::vector<uint8_t> _walls;
};

void Bar(Grid& grid, Random& random, int maxLength) {
    const bool across = random.Chance(0.5);
    const int length = random.Between(2, std::max(2, maxLength));
    if (across) grid.Rect(random.Between(0, grid.width - length), random.Between(1, grid.height - 2), length, 1);
    else
        grid.Rect(random.Between(1, grid.width - 2), random.Between(0, grid.height - length), 1, length);
}

void Block(Grid& grid, Random& random) {
    const int w = random.Between(1, 3), h = random.Between(1, 3);
    grid.Rect(random.Between(0, grid.width - w), random.Between(0, grid.height - h), w, h);
}

// A short stub standing out of the border, or a block one cell away from it: a pocket.
void Pocket(Grid& grid, Random& random) {
    const int side = random.Between(0, 3), length = random.Between(1, 3);
    switch (side) {
    case 0: grid.Rect(random.Between(1, grid.width - 2), 0, 1, length); break;
    case 1: grid.Rect(random.Between(1, grid.width - 2), grid.height - length, 1, length); break;
    case 2: grid.Rect(0, random.Between(1, grid.height - 2), length, 1); break;
    default: grid.Rect(grid.width - length, random.Between(1, grid.height - 2), length, 1); break;
    }
}

void Corridors(Grid& grid, Random& random, int count) {
    const bool rows = random.Chance(0.6);
    const int span = rows ? grid.height : grid.width, across = rows ? grid.width : grid.height;
    const int lanes = std::clamp(count, 1, std::max(1, span / 4));
    const int spacing = span / (lanes + 1);
    for (int lane = 1; lane <= lanes; ++lane) {
        const int at = lane * spacing + random.Between(-1, 1) * (spacing > 3);
        // Walls from one side or the other, stopping short: a doorway at one end, sometimes
        // one in the middle too.
        const int gap = random.Between(1, 2);
        const bool fromStart = random.Chance(0.5);
        for (int i = 0; i < across - gap; ++i) {
            const int along = fromStart ? i : across - 1 - i;
            if (rows) grid.Set(along, at);
            else
                grid.Set(at, along);
        }
        if (across > 8 && random.Chance(0.5)) {
            const int door = random.Between(2, across - 3);
            if (rows) grid.Set(door, at, false);
            else
                grid.Set(at, door, false);
        }
    }
}

void Rooms(Grid& grid, Random& random) {
    const int splitX = random.Between(grid.width / 3, grid.width - 1 - grid.width / 3);
    const int splitY = random.Between(grid.height / 3, grid.height - 1 - grid.height / 3);
    const bool both = random.Chance(0.6);
    const bool vertical = !both && random.Chance(0.5);
    if (both || !vertical) grid.Rect(0, splitY, grid.width, 1);
    if (both || vertical) grid.Rect(splitX, 0, 1, grid.height);
    // Doorways of one or two cells in every stretch of wall.
    auto door = [&](bool alongX, int from, int to) {
        if (to - from < 1) return;
        const int size = random.Between(1, std::min(2, to - from));
        const int at = random.Between(from, to - size);
        for (int i = at; i < at + size; ++i) {
            if (alongX) grid.Set(i, splitY, false);
            else
                grid.Set(splitX, i, false);
        }
    };
    if (both) {
        door(true, 0, splitX - 1);
        door(true, splitX + 1, grid.width - 1);
        door(false, 0, splitY - 1);
        door(false, splitY + 1, grid.height - 1);
        grid.Set(splitX, splitY); // the crossing stays
    } else if (vertical) {
        door(false, 0, grid.height - 1);
        if (grid.height > 10) door(false, 0, grid.height - 1);
    } else {
        door(true, 0, grid.width - 1);
    }
}

void Outline(Grid& grid, Random& random, int pieces) {
    for (int i = 0; i < std::max(1, pieces); ++i) {
        const int w = random.Between(1, std::max(1, grid.width / 3)),
                  h = random.Between(1, std::max(1, grid.height / 4));
        switch (random.Between(0, 5)) {
        case 0: grid.Rect(0, 0, w, h); break;
        case 1: grid.Rect(grid.width - w, 0, w, h); break;
        case 2: grid.Rect(0, grid.height - h, w, h); break;
        case 3: grid.Rect(grid.width - w, grid.height - h, w, h); break;
        case 4: grid.Rect(0, random.Between(2, grid.height - h - 2), w, h); break; // a notch in a side
        default: grid.Rect(grid.width - w, random.Between(2, grid.height - h - 2), w, h); break;
        }
    }
}

void Pillars(Grid& grid, Random& random) {
    const int step = random.Between(3, 4);
    const int ox = random.Between(1, step - 1), oy = random.Between(1, step - 1);
    const double keep = 0.45 + 0.3 * random.Unit();
    for (int x = ox; x < grid.width - 1; x += step)
        for (int y = oy; y < grid.height - 1; y += step)
            if (random.Chance(keep)) grid.Set(x, y);
}

Grid DrawLayout(const LevelPlan& plan, Random& random) {
    Grid grid(plan.width, plan.height);
    const int longest = std::max(2, std::min(plan.width, plan.height) / 2 + 1);
    auto mixed = [&](Grid& target, int pieces) {
        for (int i = 0; i < pieces; ++i) {
            if (random.Chance(0.5)) Bar(target, random, longest);
            else
                Block(target, random);
        }
    };
    switch (plan.layout) {
    case Layout::Open: break;
    case Layout::Pockets:
        for (int i = 0; i < plan.wallPieces; ++i) {
            if (random.Chance(0.7)) Pocket(grid, random);
            else
                Block(grid, random);
        }
        break;
    case Layout::Bars:
        for (int i = 0; i < plan.wallPieces; ++i) Bar(grid, random, longest);
        break;
    case Layout::Blocks:
        for (int i = 0; i < plan.wallPieces; ++i) Block(grid, random);
        break;
    case Layout::Mirrored:
    case Layout::Rotated: {
        Grid half(plan.width, plan.height);
        mixed(half, std::max(1, (plan.wallPieces + 1) / 2));
        for (int x = 0; x < plan.width; ++x)
            for (int y = 0; y < plan.height; ++y)
                if (half.Wall(x, y)) {
                    grid.Set(x, y);
                    if (plan.layout == Layout::Mirrored) grid.Set(plan.width - 1 - x, y);
                    else
                        grid.Set(plan.width - 1 - x, plan.height - 1 - y);
                }
        break;
    }
    case Layout::Corridors:
        Corridors(grid, random, std::max(1, plan.wallPieces / 3));
        mixed(grid, plan.wallPieces / 4);
        break;
    case Layout::Rooms:
        Rooms(grid, random);
        mixed(grid, plan.wallPieces / 3);
        break;
    case Layout::Outline:
        Outline(grid, random, std::max(1, plan.wallPieces / 2));
        mixed(grid, plan.wallPieces / 3);
        break;
    case Layout::Pillars:
        Pillars(grid, random);
        mixed(grid, plan.wallPieces / 4);
        break;
    }
    return grid;
}

// Every cell reachable from every other through neighbouring cells.
bool Connected(const Grid& grid) {
    std::vector<uint8_t> seen(static_cast<size_t>(grid.width * grid.height), 0);
    std::vector<std::pair<int, int>> stack;
    int cells = 0, reached = 0;
    for (int x = 0; x < grid.width; ++x)
        for (int y = 0; y < grid.height; ++y)
            if (!grid.Wall(x, y) && cells++ == 0) {
                stack.emplace_back(x, y);
                seen[static_cast<size_t>(x * grid.height + y)] = 1;
            }
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++reached;
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
            if (!grid.Inside(nx, ny) || grid.Wall(nx, ny) || seen[static_cast<size_t>(nx * grid.height + ny)]) continue;
            seen[static_cast<size_t>(nx * grid.height + ny)] = 1;
            stack.emplace_back(nx, ny);
        }
    }
    return cells > 0 && reached == cells;
}

// Walls as few rectangles: each run of wall cells along x, grown upward while the rows above
// repeat it. Every rectangle sits on cell borders, so the footprint is exactly its cells, and
// its turn (if any) keeps its block on them.
std::vector<WallModel> WallsOf(const Grid& grid) {
    std::vector<uint8_t> used(static_cast<size_t>(grid.width * grid.height), 0);
    auto free = [&](int x, int y) { return grid.Wall(x, y) && !used[static_cast<size_t>(x * grid.height + y)]; };
    std::vector<WallModel> walls;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (!free(x, y)) continue;
            int w = 1;
            while (x + w < grid.width && free(x + w, y)) ++w;
            int h = 1;
            for (bool grows = true; grows && y + h < grid.height; h += grows) {
                for (int i = x; i < x + w && grows; ++i) grows = free(i, y + h);
            }
            for (int i = x; i < x + w; ++i)
                for (int j = y; j < y + h; ++j) used[static_cast<size_t>(i * grid.height + j)] = 1;
            WallModel wall;
            wall.Position = {static_cast<float>(x) + (w - 1) * 0.5f, static_cast<float>(y) + (h - 1) * 0.5f, 0.0f};
            wall.Scale = {static_cast<float>(w), static_cast<float>(h), 1.0f};
            // Some blocks are authored turned, as a level editor leaves them: a square by quarter
            // turns, any block by a half turn. Either way the block covers the same cells.
            const int turn = (x * 7 + y * 13 + w + h) % 4;
            wall.Rotation.z = w == h ? 90.0f * static_cast<float>(turn) : turn >= 2 ? 180.0f : 0.0f;
            walls.push_back(wall);
        }
    }
    return walls;
}

} // namespace

// [Accept] ---------------------------------------------------------------------------------------

namespace {

struct Candidate {
    LevelModel level;
    Solution solution;
};

std::optional<LevelModel> Populate(const LevelPlan& plan, const Grid& grid, Random& random) {
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < grid.width; ++x)
        for (int y = 0; y < grid.height; ++y)
            if (!grid.Wall(x, y)) cells.emplace_back(x, y);
    if (cells.size() < 12) return std::nullopt;
    LevelModel level;
    level.Dimensions = {plan.width, plan.height};
    level.WallModels = WallsOf(grid);
    // The first levels start in a corner; later ones anywhere.
    // The first board starts in a corner (four slides round the edge win it); the second one
    // cell in, so that the first slide up cuts off a column and shows the capture.
    std::pair<int, int> start = cells[static_cast<size_t>(random.Between(0, static_cast<int>(cells.size()) - 1))];
    if (plan.id == 0) start = {0, 0};
    if (plan.id == 1) start = {1, 0};
    level.PlayerModel = PlayerModel({static_cast<float>(start.first), static_cast<float>(start.second), -1.0f});
    // Enemies apart from each other and from the start.
    std::vector<std::pair<int, int>> taken{start};
    for (int e = 0, tries = 0; e < plan.enemies && tries < 200; ++tries) {
        const auto at = cells[static_cast<size_t>(random.Between(0, static_cast<int>(cells.size()) - 1))];
        const bool near = std::any_of(taken.begin(), taken.end(), [&](const auto& other) {
            return std::abs(other.first - at.first) + std::abs(other.second - at.second) < 3;
        });
        if (near) continue;
        taken.push_back(at);
        EnemyModel enemy;
        enemy.IsSpheric = true;
        enemy.Scale = {1.0f, 1.0f, 1.0f};
        enemy.StartPosition = {static_cast<float>(at.first), static_cast<float>(at.second), -1.0f};
        level.EnemyModels.push_back(enemy);
        ++e;
    }
    if (static_cast<int>(level.EnemyModels.size()) < plan.enemies) return std::nullopt;
    level.CameraModel = FrameBoard(plan.width, plan.height);
    return level;
}

} // namespace

bool TooAlike(const LevelModel& a, const LevelModel& b) {
    if (!(a.Dimensions == b.Dimensions)) return false;
    auto marks = [](const LevelModel& level) {
        std::set<std::pair<int, int>> cells;
        for (int x = 0; x < level.Dimensions.x; ++x)
            for (int y = 0; y < level.Dimensions.y; ++y)
                if (LevelFile::IsCovered(level, x, y)) cells.emplace(x, y);
        for (const EnemyModel& enemy : level.EnemyModels)
            cells.emplace(static_cast<int>(std::lround(enemy.StartPosition.x)) + 1000,
                          static_cast<int>(std::lround(enemy.StartPosition.y)));
        return cells;
    };
    const auto ma = marks(a), mb = marks(b);
    if (ma.empty() && mb.empty()) return a.PlayerModel.Position == b.PlayerModel.Position;
    size_t shared = 0;
    for (const auto& cell : ma) shared += mb.contains(cell);
    const size_t all = ma.size() + mb.size() - shared;
    return all == 0 || shared * 10 >= all * 6;
}

Random LevelRandom(const LevelPlan& plan, uint64_t seed) {
    return Random(seed ^ (0x51ed2701u + static_cast<uint64_t>(plan.id) * 0x9e3779b97f4a7c15ull));
}

std::optional<LevelModel> DrawCandidate(const LevelPlan& plan, Random& random,
                                        const std::vector<LevelModel>& previous) {
    const Grid grid = DrawLayout(plan, random);
    const int walls = grid.WallCount();
    if ((plan.layout != Layout::Open && walls == 0) || walls * 10 > plan.width * plan.height * 3 || !Connected(grid))
        return std::nullopt;
    std::optional<LevelModel> level = Populate(plan, grid, random);
    if (!level) return std::nullopt;
    if (std::any_of(previous.begin(), previous.end(), [&](const LevelModel& other) { return TooAlike(*level, other); }))
        return std::nullopt;
    std::string problem;
    if (!Board::FromLevel(*level, problem)) return std::nullopt;
    return level;
}

int SwipesOffPlan(const LevelPlan& plan, int swipes) {
    if (swipes < plan.minSwipes) return plan.minSwipes - swipes;
    if (swipes > plan.maxSwipes) return swipes - plan.maxSwipes;
    return 0;
}

GeneratedLevel GenerateLevel(const LevelPlan& plan, uint64_t seed, const std::vector<LevelModel>& previous) {
    Random random = LevelRandom(plan, seed);
    std::optional<Candidate> best;
    int bestDistance = 1 << 30;
    constexpr int Attempts = 600;
    int attempt = 0;
    for (; attempt < Attempts; ++attempt) {
        std::optional<LevelModel> level = DrawCandidate(plan, random, previous);
        if (!level) continue;
        std::string problem;
        const std::optional<Board> board = Board::FromLevel(*level, problem);
        // A quick look first: most layouts that are not winnable show it within a few
        // thousand states. The kept solution is the checker's own (default limits).
        if (!Solve(*board, {20000, 40000}).found) continue;
        Solution solution = Solve(*board);
        if (!solution.found) continue;
        const int distance = SwipesOffPlan(plan, static_cast<int>(solution.swipes.size()));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = Candidate{std::move(*level), std::move(solution)};
        }
        if (distance == 0) break;
    }
    GeneratedLevel generated;
    generated.plan = plan;
    generated.attempts = attempt + 1;
    if (!best) return generated; // nothing winnable: the caller reports it
    generated.level = std::move(best->level);
    generated.solution = std::move(best->solution);
    generated.withinPlan = bestDistance == 0;
    return generated;
}

std::vector<GeneratedLevel> GenerateSet(int count, uint64_t seed,
                                        const std::function<void(const GeneratedLevel&)>& progress, int planned) {
    std::vector<GeneratedLevel> set;
    std::vector<LevelModel> made;
    for (int id = 0; id < count; ++id) {
        GeneratedLevel level = GenerateLevel(PlanFor(id, planned > 0 ? planned : count), seed, made);
        made.push_back(level.level);
        if (progress) progress(level);
        set.push_back(std::move(level));
    }
    return set;
}

} // namespace Levels
