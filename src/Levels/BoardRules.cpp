// Sections:
//   [Board]    a level as the game builds it, and what the model cannot stand for
//   [Capture]  the flood and the choice of the region that stays
//   [Swipe]    one slide: the path, the trail, the closings, the win tests
#include "Levels/BoardRules.h"

#include <algorithm>
#include <cmath>

#include "Board/LevelFile.h"

namespace Levels {

const char* SwipeWord(Direction direction) {
    switch (direction) {
    case Direction::Top: return "up";
    case Direction::Bottom: return "down";
    case Direction::Left: return "left";
    case Direction::Right: return "right";
    case Direction::None: break;
    }
    return "none";
}

char SwipeLetter(Direction direction) {
    switch (direction) {
    case Direction::Top: return 'U';
    case Direction::Bottom: return 'D';
    case Direction::Left: return 'L';
    case Direction::Right: return 'R';
    case Direction::None: break;
    }
    return '?';
}

std::vector<Direction> SwipesOfLetters(std::string_view letters) {
    std::vector<Direction> swipes;
    swipes.reserve(letters.size());
    for (char letter : letters) {
        Direction swipe = Direction::None;
        for (Direction candidate : Swipes)
            if (SwipeLetter(candidate) == letter) swipe = candidate;
        swipes.push_back(swipe);
    }
    return swipes;
}

namespace {

// The cells set in a word. Written out rather than std::popcount, which the baseline x86-64
// target turns into a call into the compiler's runtime for every word; the solver counts
// millions of words.
inline int CountBits(uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555ull;
    word = (word & 0x3333333333333333ull) + ((word >> 2) & 0x3333333333333333ull);
    word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((word * 0x0101010101010101ull) >> 56);
}

} // namespace

int Bits::Count() const {
    int count = 0;
    for (uint64_t word : _words) count += CountBits(word);
    return count;
}

// [Board] ----------------------------------------------------------------------------------------

std::optional<Board> Board::FromLevel(const LevelModel& level, std::string& problem) {
    Board board;
    board.width = level.Dimensions.x;
    board.height = level.Dimensions.y;
    if (board.width < 1 || board.height < 1) {
        problem = "the board has no cells";
        return std::nullopt;
    }
    // The rules are the board's own (the reader refuses the same boards); past them every
    // position below is a cell centre.
    if (problem = LevelFile::BoardProblem(level); !problem.empty()) return std::nullopt;
    const int size = board.Size();
    board.isCell.assign(static_cast<size_t>(size), 0);
    board.touchesWall.assign(static_cast<size_t>(size), 0);
    board.enemyAt.assign(static_cast<size_t>(size), -1);
    for (int x = 0; x < board.width; ++x)
        for (int y = 0; y < board.height; ++y)
            if (!LevelFile::IsCovered(level, x, y)) {
                board.isCell[static_cast<size_t>(board.Position(x, y))] = 1;
                ++board.cellCount;
            }
    for (int p = 0; p < size; ++p) {
        if (!board.isCell[static_cast<size_t>(p)]) continue;
        const int x = board.X(p), y = board.Y(p);
        const int around[4][2] = {{x, y + 1}, {x, y - 1}, {x - 1, y}, {x + 1, y}};
        for (const auto& [nx, ny] : around)
            if (nx < 0 || ny < 0 || nx >= board.width || ny >= board.height ||
                !board.isCell[static_cast<size_t>(board.Position(nx, ny))])
                board.touchesWall[static_cast<size_t>(p)] = 1;
    }
    if (board.height <= 64) {
        board.cellColumns.assign(static_cast<size_t>(board.width), 0);
        board.wallColumns.assign(static_cast<size_t>(board.width), 0);
        for (int p = 0; p < size; ++p) {
            const uint64_t bit = uint64_t{1} << board.Y(p);
            if (board.isCell[static_cast<size_t>(p)]) board.cellColumns[static_cast<size_t>(board.X(p))] |= bit;
            if (board.touchesWall[static_cast<size_t>(p)]) board.wallColumns[static_cast<size_t>(board.X(p))] |= bit;
        }
    }
    auto cellAt = [&](const Engine::Vector3& at) {
        return board.Position(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    };
    board.start = cellAt(level.PlayerModel.Position);
    for (size_t i = 0; i < level.EnemyModels.size(); ++i) {
        const int position = cellAt(level.EnemyModels[i].StartPosition);
        board.enemyAt[static_cast<size_t>(position)] = static_cast<int>(i);
        board.enemyCells.push_back(position);
    }
    return board;
}

State StartState(const Board& board) { return {board.start, Bits(board.Size())}; }

int AliveEnemies(const Board& board, const Bits& painted) {
    int alive = 0;
    for (int position : board.enemyCells) alive += !painted.Test(position);
    return alive;
}

bool IsWon(const Board& board, const Bits& painted) {
    return painted.Count() + AliveEnemies(board, painted) >= board.cellCount;
}

// [Capture] --------------------------------------------------------------------------------------

namespace {

// The capture cell by cell, for boards too tall for a column in one word.
std::vector<Bits> CaptureByCells(const Board& board, const Bits& painted) {
    struct Region {
        int begin = 0;
        int count = 0;
        bool hasWall = false;
    };
    thread_local std::vector<int> order;
    thread_local std::vector<Region> regions;
    thread_local std::vector<uint8_t> reached;
    const int size = board.Size();
    order.clear();
    regions.clear();
    reached.assign(static_cast<size_t>(size), 0);
    for (int seed = 0; seed < size; ++seed) {
        if (!board.isCell[static_cast<size_t>(seed)] || painted.Test(seed) || reached[static_cast<size_t>(seed)])
            continue;
        Region region;
        region.begin = static_cast<int>(order.size());
        reached[static_cast<size_t>(seed)] = 1;
        order.push_back(seed);
        for (size_t head = static_cast<size_t>(region.begin); head < order.size(); ++head) {
            const int c = order[head];
            region.hasWall |= board.touchesWall[static_cast<size_t>(c)] != 0;
            const int x = board.X(c), y = board.Y(c);
            const int around[4][2] = {{x, y + 1}, {x, y - 1}, {x - 1, y}, {x + 1, y}};
            for (const auto& [nx, ny] : around) {
                if (nx < 0 || ny < 0 || nx >= board.width || ny >= board.height) continue;
                const int n = board.Position(nx, ny);
                if (!board.isCell[static_cast<size_t>(n)] || painted.Test(n) || reached[static_cast<size_t>(n)])
                    continue;
                reached[static_cast<size_t>(n)] = 1;
                order.push_back(n);
            }
        }
        region.count = static_cast<int>(order.size()) - region.begin;
        regions.push_back(region);
    }
    if (regions.empty()) return {painted};
    // The one that stays: the largest of those touching the edge or a wall. Several of that
    // size: any of them, as the seeds fall.
    int largest = 0;
    for (const Region& region : regions)
        if (region.hasWall) largest = std::max(largest, region.count);
    auto paintAllBut = [&](int kept) {
        Bits result = painted;
        for (int r = 0; r < static_cast<int>(regions.size()); ++r) {
            if (r == kept) continue;
            for (int i = 0; i < regions[static_cast<size_t>(r)].count; ++i)
                result.Set(order[static_cast<size_t>(regions[static_cast<size_t>(r)].begin + i)]);
        }
        return result;
    };
    std::vector<Bits> outcomes;
    for (int r = 0; r < static_cast<int>(regions.size()); ++r)
        if (regions[static_cast<size_t>(r)].hasWall && regions[static_cast<size_t>(r)].count == largest)
            outcomes.push_back(paintAllBut(r));
    if (outcomes.empty()) outcomes.push_back(paintAllBut(-1)); // nothing touches: all is painted
    return outcomes;
}

// Column x of a position set: bits x * height .. x * height + height - 1, as bit y.
uint64_t ColumnOf(const std::vector<uint64_t>& words, int x, int height) {
    const int start = x * height, bit = start & 63;
    const size_t word = static_cast<size_t>(start >> 6);
    uint64_t column = words[word] >> bit;
    if (bit != 0 && bit + height > 64) column |= words[word + 1] << (64 - bit);
    return height == 64 ? column : column & ((uint64_t{1} << height) - 1);
}

void AddColumn(std::vector<uint64_t>& words, int x, int height, uint64_t column) {
    const int start = x * height, bit = start & 63;
    const size_t word = static_cast<size_t>(start >> 6);
    words[word] |= column << bit;
    if (bit != 0 && bit + height > 64) words[word + 1] |= column >> (64 - bit);
}

// The runs of `open` that hold a bit of `seed` (seed within open, both within `height` bits),
// filled up and down. Upward the carry of one addition does it: adding the seeds to the open
// bits clears every open bit from the lowest seed of a run to the run's top (a seed further up
// the run keeps its bit, and is a seed anyway). Downward no carry runs, so the seeds spread
// by doubling shifts, as few as the column's height needs.
uint64_t FillColumn(uint64_t seed, uint64_t open, int height) {
    const uint64_t up = (open & ~(open + seed)) | seed;
    uint64_t down = seed, downOpen = open;
    for (int shift = 1; shift < height; shift *= 2) {
        down |= downOpen & (down >> shift);
        downOpen &= downOpen >> shift;
    }
    return up | down;
}

} // namespace

// The same capture on whole columns: each region is flooded a column at a time, and regions
// are found in the order of their first position, as the cell by cell flood finds them.
std::vector<Bits> Capture(const Board& board, const Bits& painted) {
    if (board.cellColumns.empty()) return CaptureByCells(board, painted);
    const int width = board.width, height = board.height;
    const size_t columns = static_cast<size_t>(width);
    thread_local std::vector<uint64_t> open, regions;
    thread_local std::vector<int> counts;
    thread_local std::vector<uint8_t> walled;
    thread_local std::vector<int> pending; // columns to look at again
    open.resize(columns);
    regions.clear();
    counts.clear();
    walled.clear();
    for (int x = 0; x < width; ++x)
        open[static_cast<size_t>(x)] =
            board.cellColumns[static_cast<size_t>(x)] & ~ColumnOf(painted.Words(), x, height);
    for (int first = 0; first < width;) {
        if (open[static_cast<size_t>(first)] == 0) {
            ++first;
            continue;
        }
        const size_t base = regions.size();
        regions.resize(base + columns, 0);
        uint64_t* region = &regions[base];
        region[first] = FillColumn(open[static_cast<size_t>(first)] & (~open[static_cast<size_t>(first)] + 1),
                                   open[static_cast<size_t>(first)], height);
        // A column whose neighbour grew is looked at again, until none can grow: a region
        // that winds between bars grows a turn at a time, and sweeping every column for each
        // turn cost far more than the turns themselves.
        int low = first, high = first;
        pending.clear();
        auto grown = [&](int x) {
            low = std::min(low, x);
            high = std::max(high, x);
            if (x > 0) pending.push_back(x - 1);
            if (x + 1 < width) pending.push_back(x + 1);
        };
        grown(first);
        while (!pending.empty()) {
            const int x = pending.back();
            pending.pop_back();
            uint64_t beside = 0;
            if (x > 0) beside |= region[x - 1];
            if (x + 1 < width) beside |= region[x + 1];
            const uint64_t more = beside & open[static_cast<size_t>(x)] & ~region[x];
            if (more == 0) continue;
            region[x] = FillColumn(region[x] | more, open[static_cast<size_t>(x)], height);
            grown(x);
        }
        int count = 0;
        bool wall = false;
        for (int x = low; x <= high; ++x) {
            count += CountBits(region[x]);
            wall |= (region[x] & board.wallColumns[static_cast<size_t>(x)]) != 0;
            open[static_cast<size_t>(x)] &= ~region[x];
        }
        counts.push_back(count);
        walled.push_back(wall);
    }
    if (counts.empty()) return {painted};
    int largest = 0;
    for (size_t r = 0; r < counts.size(); ++r)
        if (walled[r]) largest = std::max(largest, counts[r]);
    auto paintAllBut = [&](size_t kept) {
        Bits result = painted;
        for (size_t r = 0; r < counts.size(); ++r) {
            if (r == kept) continue;
            for (int x = 0; x < width; ++x)
                if (const uint64_t column = regions[r * columns + static_cast<size_t>(x)])
                    AddColumn(result.Words(), x, height, column);
        }
        return result;
    };
    std::vector<Bits> outcomes;
    for (size_t r = 0; r < counts.size(); ++r)
        if (walled[r] && counts[r] == largest) outcomes.push_back(paintAllBut(r));
    if (outcomes.empty()) outcomes.push_back(paintAllBut(counts.size()));
    return outcomes;
}

// [Swipe] ----------------------------------------------------------------------------------------

namespace {

struct Slide {
    const Board& board;
    const std::vector<int>& path;
    int stopper; // the enemy position that ends the slide, or -1 (a wall or the border)
    SwipeResult& result;
};

struct Progress {
    Bits painted;
    std::vector<int> trail;
    bool drawing = true; // a slide begins with the trail open
};

void Finish(Slide& slide, const Progress& now, bool won, bool unsafe) {
    Outcome outcome{{slide.path.back(), now.painted}, won, unsafe};
    for (const Outcome& seen : slide.result.outcomes)
        if (seen.after == outcome.after && seen.won == outcome.won && seen.unsafe == outcome.unsafe) return;
    slide.result.outcomes.push_back(std::move(outcome));
}

// `filled` is the painted cells and standing enemies of `now` when the caller counted them
// already, or -1.
void Continue(Slide& slide, Progress now, size_t next, int filled = -1);

// Closes the trail: its cells are painted, then the capture runs; each way the capture can go
// carries the slide on from `next`.
void Close(Slide& slide, Progress now, size_t next) {
    for (int cell : now.trail) now.painted.Set(cell);
    now.trail.clear();
    now.drawing = false;
    for (Bits& captured : Capture(slide.board, now.painted)) {
        Progress after{std::move(captured), {}, false};
        const int filled = after.painted.Count() + AliveEnemies(slide.board, after.painted);
        if (filled >= slide.board.cellCount) { // IsWon
            Finish(slide, after, true, false);
        } else if (slide.stopper >= 0 && after.painted.Test(slide.stopper)) {
            Finish(slide, after, false, true);
        } else if (next >= slide.path.size()) {
            Finish(slide, after, false, false);
        } else {
            Continue(slide, std::move(after), next, filled);
        }
    }
}

// The piece enters path[next], path[next + 1], ...; the trail rule for each cell, then the
// contact with whatever ends the slide.
void Continue(Slide& slide, Progress now, size_t next, int filled) {
    const Board& board = slide.board;
    // Nothing is painted during the run of cells below, so the painted count holds for it.
    if (filled < 0) filled = now.painted.Count() + AliveEnemies(board, now.painted);
    for (; next < slide.path.size(); ++next) {
        const int cell = slide.path[next];
        if (!now.painted.Test(cell)) {
            now.drawing = true;
            now.trail.push_back(cell);
            // The board may fill up with the trail still open: that wins at once.
            if (filled + static_cast<int>(now.trail.size()) >= board.cellCount) return Finish(slide, now, true, false);
        } else if (now.drawing) {
            return Close(slide, std::move(now), next + 1);
        }
    }
    if (now.drawing) return Close(slide, std::move(now), next);
    Finish(slide, now, false, false);
}

} // namespace

SwipeResult Play(const Board& board, const State& state, Direction direction) {
    SwipeResult result;
    const int dx = direction == Direction::Right ? 1 : direction == Direction::Left ? -1 : 0;
    const int dy = direction == Direction::Top ? 1 : direction == Direction::Bottom ? -1 : 0;
    if (dx == 0 && dy == 0) return result;
    // The neighbour that way, or -1 past the border or on a wall.
    auto step = [&](int position) {
        const int x = board.X(position) + dx, y = board.Y(position) + dy;
        if (x < 0 || y < 0 || x >= board.width || y >= board.height) return -1;
        const int next = board.Position(x, y);
        return board.isCell[static_cast<size_t>(next)] ? next : -1;
    };
    auto blocks = [&](int position) {
        return position < 0 || (board.enemyAt[static_cast<size_t>(position)] >= 0 && !state.painted.Test(position));
    };
    thread_local std::vector<int> path; // the cells the slide passes, kept between swipes
    path.clear();
    int at = step(state.piece);
    while (!blocks(at)) {
        path.push_back(at);
        at = step(at);
    }
    if (path.empty()) return result;
    result.moved = true;
    Slide slide{board, path, at, result};
    Progress now{state.painted, {}, true};
    // Before the first slide of a level nothing has been reported yet: the piece reports the
    // cell it stands on, which opens the first trail.
    const auto& words = state.painted.Words();
    if (std::all_of(words.begin(), words.end(), [](uint64_t word) { return word == 0; })) {
        now.trail.push_back(state.piece);
        if (1 + AliveEnemies(board, now.painted) >= board.cellCount) {
            Finish(slide, now, true, false);
            return result;
        }
    }
    Continue(slide, std::move(now), 0);
    return result;
}

std::string Picture(const Board& board, const State& state) {
    std::string picture;
    for (int y = board.height - 1; y >= 0; --y) {
        for (int x = 0; x < board.width; ++x) {
            const int p = board.Position(x, y);
            char c = 'X';
            if (board.isCell[static_cast<size_t>(p)]) c = state.painted.Test(p) ? '#' : '.';
            if (board.enemyAt[static_cast<size_t>(p)] >= 0 && !state.painted.Test(p)) c = 'E';
            if (p == state.piece) c = 'P';
            picture += c;
        }
        picture += '\n';
    }
    return picture;
}

} // namespace Levels
