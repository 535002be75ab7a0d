// The shipped levels: each one framed by its camera in portrait, and each one won in the real
// game scene by a sequence of swipes that a search over the board's rules finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <queue>
#include <set>

#include "Board/CellActor.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Screen.h"
#include "Scenes/GameFixture.h"

namespace {

// The rules of play on whole cells, for the search: slides to the first obstacle, the trail
// rule, captures, enemies as obstacles that count as painted until captured.
struct Rules {
    int width = 0, height = 0;
    std::vector<bool> cell;                   // a cell exists at x * height + y
    // An enemy's index here is also its bit in State::alive, so the order must not change once a
    // State exists.
    std::vector<std::pair<int, int>> enemies; // in file order

    // A plain value that the search copies for every swipe it tries, while the board itself stays
    // constant in Rules.
    struct State {
        std::vector<bool> painted;
        int x = 0, y = 0;
        // The starting mask is made by shifting 1u by the number of enemies, so a board must have
        // fewer enemies than an unsigned has bits.
        unsigned alive = 0; // bit per enemy
        bool first = true;  // nothing reported since the build
        // Holds every field, so two states with equal keys have the same future and the search
        // needs to expand only one of them.
        auto Key() const { return std::make_tuple(painted, x, y, alive, first); }
    };
    // Blocked leaves the state untouched. Ambiguous leaves it partly changed, so it must be thrown
    // away. Won can return before the last trail is written into painted.
    enum class Outcome { Blocked, Ambiguous, Played, Won };

    explicit Rules(const LevelModel& level) : width(level.Dimensions.x), height(level.Dimensions.y) {
        cell.resize(static_cast<size_t>(width * height));
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) cell[At(x, y)] = !LevelFile::IsCovered(level, x, y);
        for (const EnemyModel& enemy : level.EnemyModels)
            enemies.push_back({static_cast<int>(std::lround(enemy.StartPosition.x)),
                               static_cast<int>(std::lround(enemy.StartPosition.y))});
    }
    // Cells are numbered column by column. With height 3, cell (2,1) is 7, and Close gets it back
    // as 7 / 3 = 2 and 7 % 3 = 1.
    size_t At(int x, int y) const { return static_cast<size_t>(x * height + y); }
    int Cells() const { return static_cast<int>(std::count(cell.begin(), cell.end(), true)); }
    // The range tests must come before the lookup, because a negative coordinate would turn into a
    // huge index.
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && cell[At(x, y)]; }
    int EnemyAt(const State& s, int x, int y) const {
        for (size_t i = 0; i < enemies.size(); ++i)
            if ((s.alive >> i & 1u) && enemies[i] == std::make_pair(x, y)) return static_cast<int>(i);
        return -1;
    }
    bool Free(const State& s, int x, int y) const { return Inside(x, y) && EnemyAt(s, x, y) < 0; }
    int Alive(const State& s) const { return std::popcount(s.alive); }
    int Painted(const State& s) const { return static_cast<int>(std::count(s.painted.begin(), s.painted.end(), true)); }

    // Closes a trail; false when the capture's outcome would depend on the seeds.
    bool Close(State& s, std::vector<std::pair<int, int>>& trail) const {
        // The trail is painted first because it is the border that splits the unpainted cells into
        // regions.
        for (auto [x, y] : trail) s.painted[At(x, y)] = true;
        trail.clear();
        std::vector<int> region(cell.size(), -1);
        std::vector<std::vector<size_t>> regions;
        std::vector<bool> touches;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                // Only missing and painted cells are left out, so an enemy's cell belongs to the
                // region around it and can be captured with it.
                if (!cell[At(x, y)] || s.painted[At(x, y)] || region[At(x, y)] >= 0) continue;
                const int id = static_cast<int>(regions.size());
                regions.push_back({});
                touches.push_back(false);
                std::vector<std::pair<int, int>> stack{{x, y}};
                region[At(x, y)] = id;
                while (!stack.empty()) {
                    auto [cx, cy] = stack.back();
                    stack.pop_back();
                    regions[id].push_back(At(cx, cy));
                    for (auto [nx, ny] : {std::pair{cx, cy + 1}, {cx, cy - 1}, {cx - 1, cy}, {cx + 1, cy}}) {
                        // A neighbour off the board or without a cell, such as a wall, marks the
                        // region as touching the edge.
                        if (!Inside(nx, ny)) {
                            touches[id] = true;
                            continue;
                        }
                        if (s.painted[At(nx, ny)] || region[At(nx, ny)] >= 0) continue;
                        // Marked when pushed, not when popped, so a cell reached from two sides is
                        // stacked once.
                        region[At(nx, ny)] = id;
                        stack.push_back({nx, ny});
                    }
                }
            }
        size_t largest = 0;
        int kept = -1, ties = 0;
        for (size_t r = 0; r < regions.size(); ++r) {
            // Only regions that touch an edge compete to stay unpainted; an enclosed one is filled
            // whatever its size.
            if (!touches[r]) continue;
            if (regions[r].size() > largest) {
                largest = regions[r].size();
                kept = static_cast<int>(r);
                ties = 1;
            } else if (regions[r].size() == largest) {
                ++ties;
            }
        }
        // Edge regions of 5, 5 and 7 cells are fine, as the 7 resets the count to one, but 5 and 5
        // leave two candidates. The trail is already painted by then.
        if (ties > 1) return false;
        for (size_t r = 0; r < regions.size(); ++r) {
            // If no region touches an edge, kept is still -1 and all of them are filled. After a
            // successful close at most one unpainted region remains.
            if (static_cast<int>(r) == kept) continue;
            for (size_t p : regions[r]) {
                s.painted[p] = true;
                const int enemy = EnemyAt(s, static_cast<int>(p) / height, static_cast<int>(p) % height);
                // The captured enemy's cell has just been painted, so it moves from the alive
                // count to the painted count and is never counted twice.
                if (enemy >= 0) s.alive &= ~(1u << enemy);
            }
        }
        return true;
    }

    // Finds the whole path first and paints along it afterwards, so an enemy captured on the way
    // does not lengthen the slide.
    Outcome Slide(State& s, Direction d) const {
        const Engine::Vector2 n = Extentions::GetNormal(d);
        const int dx = static_cast<int>(n.x), dy = static_cast<int>(n.y);
        if (!Free(s, s.x + dx, s.y + dy)) return Outcome::Blocked;
        std::vector<std::pair<int, int>> path;
        // The start cell joins the path on the first slide only; later slides begin on a cell that
        // an earlier one has covered.
        if (s.first) path.push_back({s.x, s.y});
        s.first = false;
        while (Free(s, s.x + dx, s.y + dy)) {
            s.x += dx;
            s.y += dy;
            path.push_back({s.x, s.y});
        }
        bool drawing = true;
        std::vector<std::pair<int, int>> trail;
        for (auto [x, y] : path) {
            if (!s.painted[At(x, y)]) {
                drawing = true;
                trail.push_back({x, y});
                // The open trail counts at once, so the win can come in mid-slide. With 7 cells
                // and one living enemy, the sixth painted cell wins.
                if (Painted(s) + static_cast<int>(trail.size()) + Alive(s) >= Cells()) return Outcome::Won;
            } else if (drawing) {
                drawing = false;
                // Entering painted ground closes the trail. If the slide began on painted ground
                // the trail is empty, and closing it changes nothing.
                if (!Close(s, trail)) return Outcome::Ambiguous;
            }
        }
        // A slide that ends on unpainted ground still has its trail open, so it is closed here.
        if (drawing && !Close(s, trail)) return Outcome::Ambiguous;
        return Painted(s) + Alive(s) >= Cells() ? Outcome::Won : Outcome::Played;
    }

    // Best-first search for swipes that win without a capture left to chance.
    std::optional<std::vector<Direction>> Solve(const LevelModel& level) const {
        State start;
        start.painted.assign(cell.size(), false);
        start.x = static_cast<int>(std::lround(level.PlayerModel.Position.x));
        start.y = static_cast<int>(std::lround(level.PlayerModel.Position.y));
        // One set bit per enemy: three enemies give 8 - 1 = 7, binary 111, and none give 0.
        start.alive = (1u << enemies.size()) - 1u;
        struct Node {
            int score;
            State state;
            std::vector<Direction> moves;
            // The priority queue hands out its largest element, so the highest score is expanded
            // first.
            bool operator<(const Node& other) const { return score < other.score; }
        };
        std::priority_queue<Node> open;
        std::set<decltype(start.Key())> seen;
        open.push({0, start, {}});
        // The limit counts every node taken out, repeats included. An empty result therefore means
        // that no win was found within it, not that none exists.
        for (int expanded = 0; !open.empty() && expanded < 200000; ++expanded) {
            Node node = open.top();
            open.pop();
            // States are checked when taken out, so the same one may wait in the queue several
            // times but is expanded once.
            if (!seen.insert(node.state.Key()).second) continue;
            for (Direction d : {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right}) {
                // Slide changes its argument even when the outcome is rejected, so each direction
                // starts from a fresh copy.
                State next = node.state;
                const Outcome outcome = Slide(next, d);
                if (outcome == Outcome::Blocked || outcome == Outcome::Ambiguous) continue;
                std::vector<Direction> moves = node.moves;
                moves.push_back(d);
                // The first win found is returned, which need not be the shortest.
                if (outcome == Outcome::Won) return moves;
                // A painted cell is worth four swipes: 10 cells after 3 swipes score 37, ahead of
                // 9 cells after 1 swipe with 35.
                open.push({Painted(next) * 4 - static_cast<int>(moves.size()), next, moves});
            }
        }
        return std::nullopt;
    }
};

// Plays the levels from the source tree through copies in the test's own resources folder.
class ShippedLevelsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const auto shipped = std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/Levels";
        // copy_file throws if the target already exists, so the folder must not hold a level of
        // the same name beforehand.
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            std::filesystem::copy_file(entry.path(), folder / "resources" / "Levels" / entry.path().filename());
        maxLevel = GameConfig::instance()->data.maxLevel;
    }
    int maxLevel = 0;
};

} // namespace

TEST_F(ShippedLevelsTest, EachCameraRecordFramesItsBoardOnAPortraitScreen) {
    // The pixel limits below are written for exactly this screen size.
    ASSERT_EQ(Engine::Screen::width, 1080);
    ASSERT_EQ(Engine::Screen::height, 1920);
    for (int id = 0; id < maxLevel; ++id) {
        Play(id);
        const Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const float w = static_cast<float>(Board()->Width()), h = static_cast<float>(Board()->Height());
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        // Cells are centred on whole coordinates, so the board reaches half a cell beyond its
        // first and last centres. Its eight corners, at two depths, bound it on the screen.
        for (float x : {-0.5f, w - 0.5f})
            for (float y : {-0.5f, h - 0.5f})
                for (float z : {0.0f, -1.5f}) {
                    const Engine::Vector3 screen = camera->WorldToScreenPoint({x, y, z});
                    // A corner behind the camera would give screen coordinates that mean nothing
                    // for the limits below.
                    EXPECT_GT(screen.z, 0.0f) << "level " << id;
                    left = std::min(left, screen.x);
                    right = std::max(right, screen.x);
                    bottom = std::min(bottom, screen.y);
                    top = std::max(top, screen.y);
                }
        EXPECT_GE(left, 0.0f) << "level " << id;
        EXPECT_LE(right, 1080.0f) << "level " << id;
        EXPECT_GE(bottom, 0.0f) << "level " << id;
        EXPECT_LE(top, 1920.0f - 200.0f) << "level " << id << ": room above for the level label";
        // Framed to fill the narrowest screen, 9:21, a board takes about 70 % of a 9:16 one.
        EXPECT_GE(right - left, 0.68f * 1080.0f) << "level " << id << ": the board fills the width";
    }
}

TEST_F(ShippedLevelsTest, EachLevelIsWonBySwipesThatFollowTheRules) {
    for (int id = 0; id < maxLevel; ++id) {
        const LevelFile::ReadResult read = LevelFile::Read(std::to_string(id));
        ASSERT_TRUE(read.level) << read.error;
        const Rules rules(*read.level);
        const auto moves = rules.Solve(*read.level);
        ASSERT_TRUE(moves) << "level " << id << " has no winning line";

        Play(id);
        Start();
        // The same starting state as in Solve, replayed beside the scene so that a difference
        // shows at the swipe that causes it.
        Rules::State expected;
        expected.painted.assign(rules.cell.size(), false);
        expected.x = static_cast<int>(std::lround(read.level->PlayerModel.Position.x));
        expected.y = static_cast<int>(std::lround(read.level->PlayerModel.Position.y));
        expected.alive = (1u << rules.enemies.size()) - 1u;
        for (size_t m = 0; m < moves->size(); ++m) {
            const Rules::Outcome outcome = rules.Slide(expected, (*moves)[m]);
            Swipe((*moves)[m]);
            // On a win the last trail may be missing from expected.painted, so the cells are not
            // compared after it.
            if (outcome == Rules::Outcome::Won) break;
            // The scene painted what the rules say, move by move.
            for (int x = 0; x < rules.width; ++x)
                for (int y = 0; y < rules.height; ++y)
                    if (const CellActor* cell = Board()->CellAt(x, y)) {
                        ASSERT_EQ(cell->IsDrawn, static_cast<bool>(expected.painted[rules.At(x, y)]))
                            << "level " << id << " move " << m << " cell " << x << "," << y << "\n"
                            << Picture();
                    }
            // Compared exactly, so the piece must rest on the cell's centre.
            ASSERT_EQ(PieceAt(), Engine::Vector2(expected.x, expected.y)) << "level " << id << " move " << m;
        }
        // The panel may open some frames after the winning swipe, so the wait runs up to 200
        // frames and stops as soon as it shows.
        for (int i = 0; i < 200 && !Manager()->levelcomplteui->ActiveSelf(); ++i) RunFrames(1);
        EXPECT_TRUE(Manager()->isOver) << "level " << id;
        EXPECT_TRUE(Manager()->levelcomplteui->ActiveSelf()) << "level " << id;
        Unload();
    }
}
