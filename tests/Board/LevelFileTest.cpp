// Level files: the wall footprint, reading and checking, the fallback to level 0, and the
// shipped levels and settings.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <unordered_set>
#include <utility>

#include "Board/GameConfig.h"
#include "Board/LevelFile.h"
#include "Board/LevelManager.h"
#include "Engine/Resources.h"
#include "Scenes/GameFixture.h"

namespace {

// Checks level files from the text up to the running game. The early tests work on LevelFile
// alone: which cells a wall covers, which texts Parse refuses and why, and whether Write and Parse
// agree. The shipped levels then go through the same Parse and Write, read from the source tree by
// this helper, which gives empty text for a file it cannot open. The last tests write levels into
// a test folder and follow LevelManager's fallback, from the requested level to level 0 to a
// built-in board.
std::string ShippedText(int id) {
    std::ifstream file(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/Levels" /
                       (std::to_string(id) + ".txt"));
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace

TEST(GridPosition, EqualityIsByFieldsEvenWhenHashesCollide) {
    // Both hash to 397: 0 * 397 ^ 397 and 1 * 397 ^ 0. The set below must therefore tell them
    // apart by equality, and it drops only the repeated (1, 0).
    const GridPosition a(0, 397), b(1, 0);
    EXPECT_EQ(a.HashCode(), 397);
    EXPECT_EQ(b.HashCode(), 397);
    EXPECT_NE(a, b);
    std::unordered_set<GridPosition> set{a, b, GridPosition(1, 0)};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(GridPosition(-1, -1).ToString(), "-1,-1");
    // The product is taken modulo 2^32, giving 2147483251, and the xor with 1 makes it 2147483250.
    // Unsigned arithmetic keeps the expected value itself free of signed overflow.
    EXPECT_EQ(GridPosition(INT32_MAX, 1).HashCode(), static_cast<int32_t>(0x7fffffffu * 397u) ^ 1)
        << "wraps, no overflow trap";
}

TEST(LevelFile, WallsCoverTheCellsUnderThemWhateverTheirRotation) {
    struct Case {
        const char* what;
        WallModel wall;
        std::set<std::pair<int, int>> covered;
    };
    // A wall reaches half its scale to each side of its centre. The column at y 5 with scale 3
    // spans 3.5 to 6.5 and holds 4, 5 and 6. The one at x 3.5 with scale 1 spans 3 to 4 and takes
    // only cell 4, so a cell centre on the lower border is left out and one on the upper border
    // counts. Turned by 90 degrees, the 3 x 1 wall still lies along x.
    const std::vector<Case> cases = {
        {"a 1x3 column", {{4, 5, 0}, {0, 0, 0}, {1, 3, 1}}, {{4, 4}, {4, 5}, {4, 6}}},
        {"half a cell off: the cell its shifted range holds", {{3.5f, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {{4, 0}}},
        {"rotated 90 degrees: as if unrotated", {{2, 2, 0}, {0, 0, 90}, {3, 1, 1}}, {{1, 2}, {2, 2}, {3, 2}}},
        {"an even scale on a half-whole centre",
         {{2.5f, 1.5f, 0}, {0, 0, 0}, {2, 2, 1}},
         {{2, 1}, {3, 1}, {2, 2}, {3, 2}}},
        {"depth plays no part", {{1, 1, -7}, {0, 0, 0}, {1, 1, 9}}, {{1, 1}}},
    };
    for (const Case& c : cases) {
        std::set<std::pair<int, int>> found;
        // The scan goes past the expected cells on every side, negative ones included, so a
        // footprint that is too large fails as well as one that is too small.
        for (int x = -2; x < 10; ++x)
            for (int y = -2; y < 10; ++y)
                if (LevelFile::Covers(c.wall, x, y)) found.insert({x, y});
        EXPECT_EQ(found, c.covered) << c.what;
    }
}

// The whole-board mask a build uses says what IsCovered says for every cell, for walls inside,
// across the edge of, far off and far larger than the board.
TEST(LevelFile, TheBoardsCoveredCellsAreTheOnesIsCoveredNames) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LevelModel level;
    level.Dimensions = {7, 9};
    // In order: three walls inside, one reaching in over the left edge at (0, 4), one over the top
    // right corner at (6, 8), one spanning x 0.5 to 1999.5 that crosses row 2 from x 1 on, one
    // ending near y -10000, and one whose centre is not a number.
    level.WallModels = {{{4, 5, 0}, {0, 0, 0}, {1, 3, 1}},
                        {{3.5f, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                        {{2.5f, 1.5f, 0}, {0, 0, 90}, {2, 2, 1}},
                        {{-1, 4, 0}, {0, 0, 0}, {3, 1, 1}},
                        {{6.6f, 8.6f, 0}, {0, 0, 0}, {1.3f, 1.3f, 1}},
                        {{1000, 2, 0}, {0, 0, 0}, {1999, 1, 1}},
                        {{2, -20000, 0}, {0, 0, 45}, {20000, 20000, 1}},
                        {{nan, 3, 0}, {0, 0, 0}, {1, 1, 1}}};
    // Wrong size and all ones: CoveredCells has to resize the vector and clear the old marks, or
    // stale cells would show as covered.
    std::vector<char> covered(3, 1); // whatever it held before
    LevelFile::CoveredCells(level, covered);
    ASSERT_EQ(covered.size(), 7u * 9u);
    int count = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            // Cells are stored column by column, x * height + y, with height 9 here.
            EXPECT_EQ(covered[static_cast<size_t>(x) * 9 + y] != 0, LevelFile::IsCovered(level, x, y))
                << x << ", " << y;
            count += covered[static_cast<size_t>(x) * 9 + y];
        }
    // The comparison above would also pass if both sides covered nothing. The first six walls
    // alone cover 14 different cells.
    EXPECT_GT(count, 8) << "the case covers cells at all";
}

TEST(LevelFile, UnplayableTextIsReportedWithWhatIsWrong) {
    const std::string good = R"({"Dimensions":{"x":3,"y":2},"PlayerModel":{"Position":{"x":0,"y":0,"z":-1}}})";
    // A 3 x 2 board with the piece on (0, 0); the rest of the object follows.
    const std::string Piece00 = R"({"Dimensions":{"x":3,"y":2},"PlayerModel":{"Position":{"x":0,"y":0,"z":-1}},)";
    // Walls and enemies off the board but near it are fine.
    const std::string near =
        Piece00 + R"("WallModels":[{"Position":{"x":-3,"y":9,"z":0},"Scale":{"x":20,"y":1,"z":1}}],)"
                  R"("EnemyModels":[{"StartPosition":{"x":2,"y":1,"z":0},"Path":[{"x":-40,"y":1},{"x":1e30,"y":1}]}]})";
    // These two must parse first; otherwise the refusals below could come from a fault in the
    // shared beginning of the texts. The wall here spans x -13 to 7 at y 9, above a board 2 high,
    // and the path may leave the board although a start position may not.
    ASSERT_TRUE(LevelFile::Parse(near).level) << LevelFile::Parse(near).error;
    ASSERT_TRUE(LevelFile::Parse(good).level) << LevelFile::Parse(good).error;
    struct Case {
        std::string text;
        const char* fragment;
    };
    // Each text is paired with a piece of the message it must produce. The text without a
    // PlayerModel shows the default start, (-50, -50, -1), which is off the board. In the 1 x 1
    // case the wall covers the only cell. In the last case the first enemy is fine, so the index
    // must name the second.
    const std::vector<Case> cases = {
        {"{\"Dimensions\":{\"x\":3,", "unreadable"},
        {R"({"Dimensions":{"x":"wide","y":2}})", "Dimensions.x"},
        {R"({"Dimensions":{"x":0,"y":0}})", "Dimensions 0 x 0"},
        {R"({"Dimensions":{"x":100000,"y":100000}})", "outside 1 to 128"},
        {R"({"Dimensions":{"x":1,"y":1},"WallModels":[{"Position":{"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1}}]})",
         "no cell"},
        {R"({"Dimensions":{"x":3,"y":2}})", "piece starts at (-50, -50, -1)"},
        {R"({"Dimensions":{"x":3,"y":2},"PlayerModel":{"Position":{"x":1,"y":0,"z":-1}},
            "WallModels":[{"Position":{"x":1,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1}}]})",
         "not a cell of the board"},
        {R"({"Dimensions":{"x":3,"y":2},"PlayerModel":{"Position":{"x":0,"y":0,"z":-1}},"CameraModel":{"Size":0}})",
         "field of view"},
        {Piece00 + R"("EnemyModels":[{"StartPosition":{"x":-1e30,"y":0,"z":0}}]})", "EnemyModels[0] starts at"},
        {Piece00 + R"("EnemyModels":[{"StartPosition":{"x":2,"y":1,"z":0}},{"StartPosition":{"x":3,"y":1,"z":0}}]})",
         "EnemyModels[1] starts at (3, 1, 0), which is not on the board"},
    };
    for (const Case& c : cases) {
        const LevelFile::ReadResult read = LevelFile::Parse(c.text);
        EXPECT_FALSE(read.level) << c.text;
        EXPECT_NE(read.error.find(c.fragment), std::string::npos) << c.text << " gave: " << read.error;
    }
}

TEST(LevelFile, TextFormKeepsEveryKeyInOrderAndReadsBackTheSameLevel) {
    // The level has to be playable, since Parse refuses others: the wall covers (3, 0) and (4, 0)
    // and leaves the piece's cell (0, 0) free. CameraModel is not set, so the expected text below
    // holds its defaults and changes with them.
    LevelModel level;
    level.PaintedCoordinates = {{1, 2}};
    level.WallModels.push_back({{3.5f, 0, 0}, {0, 0, 180}, {2, 1, 3}});
    EnemyModel enemy;
    enemy.IsRandom = true;
    enemy.Speed = 2.5f;
    enemy.Path = {{1, 1}, {1, 4}};
    enemy.Scale = {2, 2, 2};
    enemy.StartPosition = {1, 1, -1};
    level.EnemyModels.push_back(enemy);
    level.Dimensions = {6, 8};
    level.PlayerModel.Position = {0, 0, -1};
    const std::string text = LevelFile::Write(level);
    EXPECT_EQ(
        text,
        R"({"PaintedCoordinates":[{"x":1,"y":2}],)"
        R"("WallModels":[{"Position":{"x":3.5,"y":0,"z":0},"Rotation":{"x":0,"y":0,"z":180},"Scale":{"x":2,"y":1,"z":3}}],)"
        R"("EnemyModels":[{"IsRandom":true,"IsSpheric":false,"Speed":2.5,"Path":[{"x":1,"y":1},{"x":1,"y":4}],)"
        R"("Scale":{"x":2,"y":2,"z":2},"StartPosition":{"x":1,"y":1,"z":-1},"StartRotation":{"x":0,"y":0,"z":0}}],)"
        R"("Dimensions":{"x":6,"y":8},)"
        R"("CameraModel":{"Position":{"x":9.5,"y":-31.60645,"z":-136.2925},"Size":20.6},)"
        R"("PlayerModel":{"Position":{"x":0,"y":0,"z":-1}}})");
    const LevelFile::ReadResult read = LevelFile::Parse(text);
    ASSERT_TRUE(read.level) << read.error;
    // Comparing the rewritten text covers every written field at once, without needing equality on
    // the model types.
    EXPECT_EQ(LevelFile::Write(*read.level), text);
}

TEST(LevelFile, ShippedLevelsArePlayableAndWrittenInTheEditorsForm) {
    // Reads the shipped settings straight from the source tree, not through instance(), so the
    // resource root in use does not matter. The checks inside are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    const int maxLevel = [] {
        GameConfig::Data data;
        std::ifstream file(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/GameConfig.json");
        GameConfig config;
        EXPECT_TRUE(Engine::Json::Read(std::string(std::istreambuf_iterator<char>(file), {}), config));
        EXPECT_FALSE(config.data.paintColors.empty());
        EXPECT_NE(config.data.levelCompletedLabel.find('#'), std::string::npos);
        return config.data.maxLevel;
    }();
    // Keeps the loop below from passing on a handful of levels or none. Ids run from 0 to maxLevel
    // - 1.
    ASSERT_GE(maxLevel, 6);
    bool open = false, walls = false, rotated = false, enemies = false;
    for (int id = 0; id < maxLevel; ++id) {
        const std::string text = ShippedText(id);
        const LevelFile::ReadResult read = LevelFile::Parse(text);
        ASSERT_TRUE(read.level) << "level " << id << ": " << read.error;
        // The match is exact to the character, so a shipped file with other spacing, key order or
        // number format fails even if it holds the same level.
        EXPECT_EQ(LevelFile::Write(*read.level), text) << "level " << id;
        const LevelModel& level = *read.level;
        // The flags gather over all levels: the shipped set must include a level with neither
        // walls nor enemies, and somewhere walls, a rotated wall and enemies.
        open |= level.WallModels.empty() && level.EnemyModels.empty();
        walls |= !level.WallModels.empty();
        enemies |= !level.EnemyModels.empty();
        for (const WallModel& wall : level.WallModels) rotated |= wall.Rotation.z != 0.0f;
    }
    EXPECT_TRUE(open && walls && rotated && enemies);
}

class LevelFallbackTest : public GameTest {};

TEST_F(LevelFallbackTest, ABrokenLevelIsLoggedByIdAndLevelZeroIsPlayedInstead) {
    WriteLevel(0, {"....", "P..."});
    WriteLevelText(8, "{\"Dimensions\":");
    struct Case {
        const char* id;
        const char* logged;
    };
    // Level 7 was never written and level 8 is cut off in the middle of its JSON, so a missing
    // file and an unreadable one take the same fallback but log different reasons.
    for (const Case& c :
         {Case{"7", "Level 7 cannot be played (no file Levels/7 in the resources); playing level 0 instead."},
          Case{"8", "Level 8 cannot be played (unreadable: "}}) {
        logLines.clear();
        const LevelModel level = LevelManager::GetLevelData(c.id);
        // 4 x 2 is the size of the level 0 written above, which shows that it was the one
        // returned.
        EXPECT_EQ(level.Dimensions, GridPosition(4, 2)) << c.id;
        EXPECT_TRUE(LogContains(c.logged)) << c.id;
    }
    // Without a level 0 the line names what is really played.
    std::filesystem::remove(folder / "resources" / "Levels" / "0.txt");
    // With 0.txt gone, asking for 8 fails twice and asking for 0 fails once, and both end on
    // LevelFile::Fallback(). Level 0 was loaded by the loop above, so this also requires that its
    // removal is noticed on the next call.
    for (const char* id : {"8", "0"}) {
        logLines.clear();
        LevelManager::LevelRead read;
        const LevelModel plain = LevelManager::GetLevelData(id, &read);
        EXPECT_TRUE(LevelFile::Check(plain).empty()) << id;
        EXPECT_EQ(plain.Dimensions, LevelFile::Fallback().Dimensions) << id;
        EXPECT_FALSE(LogContains("playing level 0 instead")) << id;
        EXPECT_TRUE(LogContains("playing a plain board instead.")) << id;
        EXPECT_TRUE(read.standIn && read.playedInstead == "a plain board") << id;
    }
    // The log still holds the loop's last pass, the request for level 0.
    EXPECT_TRUE(LogContains("Level 0 cannot be played (no file Levels/0 in the resources); playing a plain board"));
    logLines.clear();
    LevelManager::GetLevelData("8");
    // When the requested level and level 0 both fail, the log must give the reason for level 0
    // too.
    EXPECT_TRUE(LogContains("level 0 cannot be played either (no file Levels/0 in the resources)"));
}

TEST_F(LevelFallbackTest, TheGameGoesOnWithLevelZeroWhenTheSavedLevelIsMissing) {
    WriteLevel(0, {"....", "P..."});
    Play(4);
    EXPECT_TRUE(LogContains("Level 4 cannot be played (no file Levels/4 in the resources)"));
    // Eight cells are the 4 x 2 board of level 0; level 4 was never written.
    EXPECT_EQ(Board()->CellActors.size(), 8u);
    Start();
    Swipe(Direction::Right);
    // The bottom row is drawn last. The piece slid from x 0 to the right edge at x 3 and painted
    // the three cells it left, so the replacement level can really be played.
    EXPECT_EQ(Picture(), Rows({"....", "###P"}));
}
