// The level tools' rules model: what one swipe does to a drawn board, what the capture keeps,
// and that the capture agrees with the game's own (Board/AreaCapture) on random boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "Board/AreaCapture.h"
#include "Board/LevelFile.h"
#include "Engine/Random.h"
#include "Levels/BoardRules.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelLink.h"

using LevelDrawing::Draw;
using LevelDrawing::Join;
using namespace Levels;

namespace {

// Plays swipes and captures on boards drawn as text and compares the resulting pictures. A drawing
// becomes a board and a state, Play slides the piece and lists the possible outcomes, and Capture
// decides which open regions are painted. Random boards then compare that capture with
// AreaCapture, and a last test gives the same spoiled levels to the file reader, the model and the
// link format. Drawings put the top row first: '.' is open, '#' painted, 'X' no cell, 'E' an
// enemy, 'e' an exploded one, 'P' and 'p' the piece on painted or open ground.
struct SwipeCase {
    const char* name;
    std::vector<std::string> before;
    Direction swipe;
    std::vector<std::string> after; // the only outcome
    // A winning case leaves the picture above empty, since the board is not compared after a win.
    bool won = false;
    // Test listings show the case by its name rather than by its bytes.
    friend void PrintTo(const SwipeCase& swipeCase, std::ostream* out) { *out << swipeCase.name; }
};

// In the column case the trail at x = 2 splits the 6 by 4 board into 8 cells on the left and 12 on
// the right, so the left is painted. In the last case the slide lays no trail, yet the capture
// still runs: the two enemy cells form the larger region and stay, and the single open cell is
// painted.
const SwipeCase SwipeCases[] = {
    {"the first slide lays a trail from the start cell and closes it at the border",
     {".....", ".....", "p...."},
     Direction::Right,
     {".....", ".....", "####P"}},
    {"a column cutting the board paints the smaller side",
     {"......", "......", "......", "..p..."},
     Direction::Top,
     {"##P...", "###...", "###...", "###..."}},
    {"an enemy stops the piece on the cell before it and closes the trail",
     {".....", "p..E.", "....."},
     Direction::Right,
     {".....", "##PE.", "....."}},
    {"an enemy in a captured region explodes with it",
     {"E...", "....", ".p.."},
     Direction::Top,
     {"#P..", "##..", "##.."}},
    {"an exploded enemy no longer stops the piece",
     {"eP..", "##..", "##.."},
     Direction::Left,
     {"P#..", "##..", "##.."}},
    {"a slide over painted ground paints nothing",
     {"#####", ".....", "P####"},
     Direction::Right,
     {"#####", ".....", "####P"}},
    {"leaving the ground mid-slide opens a new trail",
     {".....", ".....", "P#..."},
     Direction::Right,
     {".....", ".....", "####P"}},
    {"a trail that fills the board wins before it closes, enemies counting as painted",
     {"####E", "#####", "#####", "###P."},
     Direction::Right,
     {},
     true},
    {"a capture that leaves only enemies standing wins", {"EE#.#", "#####", "P####"}, Direction::Top, {}, true},
};

// The plain SwipeRules tests further down do not use this class. The parameterized ones are
// registered as Cases/SwipeRules, which keeps the two suites apart.
class SwipeRules : public ::testing::TestWithParam<SwipeCase> {};

} // namespace

TEST_P(SwipeRules, OneSwipe) {
    const SwipeCase& c = GetParam();
    const LevelDrawing::Drawn drawn = Draw(c.before);
    const SwipeResult result = Play(drawn.board, drawn.state, c.swipe);
    ASSERT_TRUE(result.moved);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(result.outcomes.size(), 1u);
    const Outcome& outcome = result.outcomes.front();
    EXPECT_FALSE(outcome.unsafe);
    EXPECT_EQ(outcome.won, c.won);
    if (!c.won) { EXPECT_EQ(Picture(drawn.board, outcome.after), Join(c.after)); }
}

namespace {
// GoogleTest accepts only letters, digits and underscores here, so spaces and commas become
// underscores, and two names that differ only in punctuation would collide. The cast is needed
// because isalnum is undefined for negative char values.
std::string CaseName(const ::testing::TestParamInfo<SwipeCase>& param) {
    std::string name;
    for (const char* c = param.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}
} // namespace

// Without CaseName the cases would be listed by their index.
INSTANTIATE_TEST_SUITE_P(Cases, SwipeRules, ::testing::ValuesIn(SwipeCases), CaseName);

TEST(SwipeRules, SomethingRightNextToThePieceLeavesTheSwipeUnplayed) {
    for (const auto& rows :
         {std::vector<std::string>{"...", "...", "Xp."}, std::vector<std::string>{"...", "...", "Ep."}}) {
        const LevelDrawing::Drawn drawn = Draw(rows);
        EXPECT_FALSE(Play(drawn.board, drawn.state, Direction::Left).moved) << Join(rows);
        EXPECT_FALSE(Play(drawn.board, drawn.state, Direction::Bottom).moved) << "the border" << Join(rows);
        EXPECT_TRUE(Play(drawn.board, drawn.state, Direction::Right).moved) << Join(rows);
    }
}

TEST(SwipeRules, EqualLargestSidesLeaveTheChoiceToTheSeeds) {
    // The column at x = 2 leaves 2 x 3 = 6 cells on each side. The model uses no seed for such a
    // tie and lists both results.
    const LevelDrawing::Drawn drawn = Draw({".....", ".....", "..p.."});
    const SwipeResult result = Play(drawn.board, drawn.state, Direction::Top);
    ASSERT_EQ(result.outcomes.size(), 2u);
    std::vector<std::string> pictures;
    for (const Outcome& outcome : result.outcomes) pictures.push_back(Picture(drawn.board, outcome.after));
    // Sorting makes the check independent of the order of the outcomes. '#' sorts before '.', so
    // the picture with the left side painted comes first.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures[0], Join({"##P..", "###..", "###.."}));
    EXPECT_EQ(pictures[1], Join({"..P##", "..###", "..###"}));
}

TEST(SwipeRules, AnEnemyEndingTheSlideThatExplodesDuringItMakesTheSwipeUnsafe) {
    // Entering the ground at (3, 0) closes the trail; the capture takes the two cells on the
    // right, enemy and all, so nothing is left to stop the piece where the slide was aimed.
    const LevelDrawing::Drawn onTheWay = Draw({".....X", "#####X", "P..#.E"});
    // Running into the enemy closes the trail, and that capture takes the enemy's corner.
    const LevelDrawing::Drawn atTheEnd = Draw({"P...E", "#...#", "#....", "#####"});
    // On the second board the trail along the top row leaves the enemy alone in one cell, against
    // seven open cells below, so its corner is the part that is captured.
    for (const LevelDrawing::Drawn* drawn : {&onTheWay, &atTheEnd}) {
        const SwipeResult result = Play(drawn->board, drawn->state, Direction::Right);
        ASSERT_EQ(result.outcomes.size(), 1u);
        EXPECT_TRUE(result.outcomes.front().unsafe);
    }
    // The same run when the enemy stands in the larger part: it stays, and holds the piece.
    const LevelDrawing::Drawn kept = Draw({"P...E", "####.", "####.", "#####"});
    const SwipeResult result = Play(kept.board, kept.state, Direction::Right);
    ASSERT_EQ(result.outcomes.size(), 1u);
    // After the trail the three cells of the right column, the enemy's included, are the one
    // region left, so the capture has nothing to paint.
    EXPECT_FALSE(result.outcomes.front().unsafe);
}

// --- The capture on its own ---------------------------------------------------------------------

namespace {

struct CaptureCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::vector<std::string>> outcomes; // in the order of the regions kept
};

// A region can stay only if it touches the border or a wall, and the largest of those does; the
// rest are painted whatever their size. In the third case the pocket of three cells touches
// neither and is painted, while the single cell on the bottom row stays. The wall in the second
// case turns this round: the pocket now counts, and 3 beats 1.
const CaptureCase CaptureCases[] = {
    {"a pocket away from the edges is painted, the edge region stays",
     {"######", "#..###", "#..###", "######", "......", "......"},
     {{"######", "######", "######", "######", "......", "......"}}},
    {"a pocket beside a wall touches it and, being the largest, stays",
     {"#######", "#...X##", "#######", "##..###"},
     {{"#######", "#...X##", "#######", "#######"}}},
    {"the same pocket without the wall is painted",
     {"#######", "#...###", "#######", "##..###"},
     {{"#######", "#######", "#######", "##..###"}}},
    {"when nothing touches the edge or a wall, everything is painted",
     {"#####", "#.#.#", "#####"},
     {{"#####", "#####", "#####"}}},
    {"two equally large edge regions: either may stay",
     {".#.", ".#.", ".#."},
     {{".##", ".##", ".##"}, {"##.", "##.", "##."}}},
};

// Goes from the highest y down, so the rows come out in the order of the drawings. Piece and
// enemies are left out, because a capture result holds painted cells alone.
std::vector<std::string> Rows(const Board& board, const Bits& painted) {
    std::vector<std::string> rows;
    for (int y = board.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < board.width; ++x) {
            const int p = board.Position(x, y);
            row += !board.isCell[static_cast<size_t>(p)] ? 'X' : painted.Test(p) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(CaptureRule, Cases) {
    for (const CaptureCase& c : CaptureCases) {
        std::vector<std::string> before = c.before;
        // The capital stands on painted ground and the small letter on open ground, so the swap
        // does not change which cells are painted.
        before.back()[0] = before.back()[0] == '#' ? 'P' : 'p'; // a piece somewhere, as drawings need one
        const LevelDrawing::Drawn drawn = Draw(before);
        std::vector<std::vector<std::string>> got;
        for (const Bits& painted : Capture(drawn.board, drawn.state.painted)) got.push_back(Rows(drawn.board, painted));
        std::vector<std::vector<std::string>> wanted = c.outcomes;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << c.name;
    }
}

// The game paints with Board/AreaCapture and random seeds; whatever the seeds, its result must
// be one the model lists, and when the model lists one only, every seed must give it.
TEST(CaptureRule, AgreesWithTheGamesCaptureOnRandomBoards) {
    // The fixed seed makes the first board repeatable. The inner loop reseeds for the game's runs,
    // so a later board follows from the last reseed of the round before, which is fixed as well.
    Engine::Random::InitState(20240611u);
    AreaCapture game;
    int ties = 0;
    for (int round = 0; round < 400; ++round) {
        const int width = Engine::Random::Range(2, 9), height = Engine::Random::Range(2, 11);
        std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
        for (std::string& row : rows)
            for (char& c : row) {
                const float roll = Engine::Random::Value();
                // A roll of 0.05 gives a wall, 0.3 a painted cell and 0.8 an open one.
                c = roll < 0.12f ? 'X' : roll < 0.6f ? '#' : '.';
            }
        // The drawing needs a piece, and 'P' also makes the corner a painted cell where a wall was
        // rolled.
        rows.back()[0] = 'P';
        const LevelDrawing::Drawn drawn = Draw(rows);
        const Board& board = drawn.board;
        const std::vector<Bits> model = Capture(board, drawn.state.painted);
        ties += model.size() > 1;

        // Walls keep Spot::None, as the loop below skips them. Open cells are marked here and also
        // collected as candidates.
        std::vector<Spot> spots(static_cast<size_t>(board.Size()), Spot::None);
        std::vector<int> candidates;
        for (int p = 0; p < board.Size(); ++p) {
            if (!board.isCell[static_cast<size_t>(p)]) continue;
            spots[static_cast<size_t>(p)] = drawn.state.painted.Test(p) ? Spot::Painted : Spot::Unpainted;
            if (!drawn.state.painted.Test(p)) candidates.push_back(p);
        }
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            // Rounds stay below 400 and the seeds are 7919 apart, so no two runs share a starting
            // value: round 5 with seed 2 gives 15843.
            Engine::Random::InitState(seed * 7919u + static_cast<uint32_t>(round));
            game.Run(board.width, board.height, spots, candidates);
            // A new copy of the drawn board for each seed, so one run's painting does not carry
            // over into the next.
            Bits painted = drawn.state.painted;
            const auto areas = game.Areas();
            for (size_t a = 0; a < areas.size(); ++a) {
                // The area that may stay is the last one, and it stays only if it has HasWall set.
                // Otherwise it is painted like the rest, which fills the whole board, as in the
                // capture case where nothing touches the edge or a wall.
                if (a + 1 == areas.size() && areas[a].HasWall) break;
                for (int p : areas[a].Cells) painted.Set(p);
            }
            EXPECT_NE(std::find(model.begin(), model.end(), painted), model.end())
                << "round " << round << " seed " << seed << "\n"
                << Join(rows);
        }
    }
    EXPECT_GT(ties, 0) << "the random boards should include ties";
}

// One set of rules decides which boards cannot be played as drawn: the game's level reader, the
// level tools' model and the link format refuse each of these for the same reason, and take
// each sound neighbour of it.
TEST(BoardRulesAgree, TheReaderTheToolsAndTheLinksRefuseTheSameBoardsForTheSameReason) {
    // spoil makes a level break one rule, and mend makes a close variant that keeps it. reason is
    // a part of the expected message, not the whole of it.
    struct Case {
        const char* name;
        std::function<void(LevelModel&)> spoil, mend;
        const char* reason;
    };
    // The returned lambda copies its arguments, because it runs after this call has ended and its
    // parameters are gone.
    const auto wall = [](Engine::Vector3 at, Engine::Vector3 turn, Engine::Vector3 scale) {
        return [=](LevelModel& level) { level.WallModels.push_back({at, turn, scale}); };
    };
    const auto enemies = [](std::vector<Engine::Vector3> spots) {
        return [=](LevelModel& level) {
            for (const Engine::Vector3& at : spots) {
                EnemyModel enemy;
                enemy.StartPosition = at;
                level.EnemyModels.push_back(enemy);
            }
        };
    };
    const auto piece = [](Engine::Vector3 at) { return [=](LevelModel& level) { level.PlayerModel.Position = at; }; };
    // Cell centres lie on whole numbers and borders on halves. A wall two wide at x = 3 spans 2 to
    // 4 and cuts through cells; at 3.5 it spans 2.5 to 4.5 and covers cells 3 and 4. For a width
    // of one it is the other way round: 2.5 spans 2 to 3, while 2 spans 1.5 to 2.5.
    const Case cases[] = {
        {"two wide on a whole x", wall({3, 2, 0}, {}, {2, 1, 1}), wall({3.5f, 2, 0}, {}, {2, 1, 1}),
         "does not sit on cell borders"},
        {"one cell on a half x", wall({2.5f, 2, 0}, {}, {1, 1, 1}), wall({2, 2, 0}, {}, {1, 1, 1}),
         "does not sit on cell borders"},
        {"a wall of scale 0", wall({3, 2, 0}, {}, {0, 0, 0}), wall({3, 2, 0}, {}, {1, 1, 1}),
         "scale that is not positive"},
        {"a wall turned 45 degrees", wall({3, 2, 0}, {0, 0, 45}, {1, 1, 1}), wall({3, 2, 0}, {0, 0, 90}, {1, 1, 1}),
         "not a multiple of 90"},
        {"a long wall turned a quarter", wall({3, 2, 0}, {0, 0, 90}, {3, 1, 1}),
         wall({3, 2, 0}, {0, 0, 180}, {3, 1, 1}), "turned a quarter"},
        {"a wall turned about x", wall({3, 2, 0}, {90, 0, 0}, {1, 1, 3}), wall({3, 2, 0}, {180, 0, 0}, {1, 1, 3}),
         "turned about x or y"},
        {"an enemy on a half x", enemies({{2.5f, 2, -1}}), enemies({{2, 2, -1}}), "not stand on the centre of a cell"},
        {"two enemies on one cell", enemies({{2, 2, -1}, {2, 2, -1}}), enemies({{2, 2, -1}, {2, 3, -1}}),
         "shares its cell with another enemy"},
        {"an enemy on a wall",
         [](LevelModel& level) {
             level.WallModels.push_back({{2, 2, 0}, {}, {1, 1, 1}});
             EnemyModel enemy;
             enemy.StartPosition = {2, 2, -1};
             level.EnemyModels.push_back(enemy);
         },
         enemies({{2, 2, -1}}), "not stand on the centre of a cell"},
        {"an enemy on the piece's start", enemies({{0, 0, -1}}), enemies({{1, 0, -1}}), "stands on the piece's start"},
        {"the piece between two cells", piece({0.5f, 0, -1}), piece({1, 0, -1}), "not the centre of a cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool spoiled : {true, false}) {
            // Built anew for both variants, so nothing spoiled is left in the mended level. The
            // piece starts at 0, 0, which is why an enemy there is refused.
            LevelModel level = LevelDrawing::LevelOf({".....", ".....", ".....", ".....", "p...."});
            (spoiled ? c.spoil : c.mend)(level);
            // The reader gets the level as written text, so a fault must survive the writing to be
            // found. The model and the link check take the level itself.
            const LevelFile::ReadResult read = LevelFile::Parse(LevelFile::Write(level));
            std::string modelProblem;
            const bool modelled = Board::FromLevel(level, modelProblem).has_value();
            const std::string linkProblem = LevelLink::Problem(level);
            if (!spoiled) {
                EXPECT_TRUE(read.level) << read.error;
                EXPECT_TRUE(modelled) << modelProblem;
                EXPECT_EQ(linkProblem, "");
                continue;
            }
            EXPECT_FALSE(read.level);
            EXPECT_FALSE(modelled);
            EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
            // The three messages must be equal in full, so a change of wording in one place alone
            // fails here.
            EXPECT_EQ(modelProblem, read.error);
            EXPECT_EQ(linkProblem, read.error);
        }
    }
}
