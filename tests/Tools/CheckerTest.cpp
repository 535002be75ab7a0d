// The levels check on a folder of its own: damaged files reported by id and reason, unknown
// keys accepted, a missing id noticed; and the replay in the real Game scene, which wins a
// sound solution and names the swipe where the game and the rules part.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Board/CameraFraming.h"
#include "Board/LevelFile.h"
#include "EngineFixture.h"
#include "Levels/Checker.h"
#include "Levels/Framing.h"
#include "Levels/Replay.h"
#include "Levels/Solver.h"
#include "Levels/LevelDrawing.h"

using namespace Levels;

namespace {

// Tests the level file check and the in-game replay on a temporary resources folder. SetUp starts
// the engine, names the folder by process id and a counter, and copies in two shipped assets; the
// tests add level files with Write. Sound supplies a good level: the first test damages it, either
// in the model or in its written text, and expects a reason for each damage. The second test
// solves it by the rules and lets GameReplay play the same swipes, so the level file and the board
// must come from equal models.
class CheckerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        static int made = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("slidepaint-check-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        // A folder left by an earlier process with the same id would otherwise mix its levels into
        // this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Levels");
        const std::filesystem::path shipped = std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources";
        for (const char* asset : {"GameConfig.json", "Device.json"})
            std::filesystem::copy_file(shipped / asset, folder / asset);
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    // A sound level: an open board from a corner, with a camera record that frames it.
    static LevelModel Sound(int width = 5, int height = 7) {
        // Both sizes must be at least 1, since the player is put in the first column of the last
        // row. With 5 x 7 there are seven rows of five dots, and the last becomes "p....".
        std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
        rows.back()[0] = 'p';
        LevelModel level = LevelDrawing::LevelOf(rows);
        level.CameraModel = FrameBoard(width, height);
        return level;
    }
    void Write(int id, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a check reads it.
        std::ofstream(folder / "Levels" / (std::to_string(id) + ".txt")) << text;
    }

    std::filesystem::path folder;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // Text that is not found fails the test but does not stop it, and the input comes back
    // unchanged. Only the first match is replaced.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST_F(CheckerTest, DamagedFilesAreReportedByIdAndReason) {
    const std::string sound = LevelFile::Write(Sound());
    LevelModel onWall = Sound();
    onWall.WallModels.push_back({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    LevelModel offWall = Sound();
    // The x of 2.5 lies half a cell off the whole numbers used by the other walls, and that alone
    // must bring the border reason.
    offWall.WallModels.push_back({{2.5f, 3, 0}, {0, 0, 0}, {1, 1, 1}});
    LevelModel enemyOnWall = Sound();
    enemyOnWall.WallModels.push_back({{3, 3, 0}, {0, 0, 0}, {1, 1, 1}});
    enemyOnWall.EnemyModels.push_back(EnemyModel{});
    // The enemy shares x 3 and y 3 with the wall just added, so its cell is taken.
    enemyOnWall.EnemyModels.back().StartPosition = {3, 3, -1};
    struct Case {
        std::string text;
        const char* reason; // empty: the level passes
    };
    // A case's place in this table is its level id, and the checks on the whole report below name
    // ids 2, 4 and 8. New cases therefore belong at the end.
    const Case cases[] = {
        {sound, ""},
        {sound.substr(0, sound.size() / 2), "cut short"},
        {"Level seven: walls everywhere", "not JSON"},
        {"", "empty"},
        {Replace(sound, "\"Dimensions\":{\"x\":5", "\"Dimensions\":{\"x\":0"), "Dimensions 0 x 7"},
        {Replace(sound, "\"Dimensions\":{\"x\":5,\"y\":7", "\"Dimensions\":{\"x\":5,\"y\":-2"), "Dimensions 5 x -2"},
        {LevelFile::Write(onWall), "not a cell of the board"},
        {Replace(sound, "\"PlayerModel\":{\"Position\":{\"x\":0", "\"PlayerModel\":{\"Position\":{\"x\":9"),
         "not a cell of the board"},
        {Replace(sound, "{\"PaintedCoordinates\"", "{\"Theme\":\"forest\",\"Music\":[1,2],\"PaintedCoordinates\""), ""},
        {LevelFile::Write(offWall), "does not sit on cell borders"},
        {LevelFile::Write(enemyOnWall), "does not stand on the centre of a cell"},
    };
    // Each file is written before the first check, so the single checks and the whole run see the
    // same folder.
    for (size_t id = 0; id < std::size(cases); ++id) Write(static_cast<int>(id), cases[id].text);

    for (size_t id = 0; id < std::size(cases); ++id) {
        const LevelReport report = CheckFile(static_cast<int>(id), folder);
        const std::string reason = cases[id].reason;
        EXPECT_EQ(report.ok, reason.empty()) << "level " << id << ": " << report.problem;
        // An empty reason is found in every text, so for a sound level only the ok flag above
        // decides.
        EXPECT_NE(report.problem.find(reason), std::string::npos) << "level " << id << ": " << report.problem;
    }

    // The whole check names each failing id with its reason, and a missing id too.
    Write(static_cast<int>(std::size(cases)) + 1, sound);
    std::ostringstream out, progress;
    CheckOptions options;
    options.resources = folder;
    options.replay = false;
    // The result is 1 although several levels fail, so it is a failure flag and not a count.
    EXPECT_EQ(RunCheck(options, out, progress), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("level 2: the file is not JSON"), std::string::npos) << text;
    EXPECT_NE(text.find("level 4: Dimensions 0 x 7"), std::string::npos) << text;
    // The eleven cases take ids 0 to 10 and the extra sound level takes 12, which leaves 11 as a
    // gap below the highest id.
    EXPECT_NE(text.find("level " + std::to_string(std::size(cases)) + ": no file"), std::string::npos) << text;
    EXPECT_EQ(text.find("level 8:"), std::string::npos) << "unknown keys are fine\n" << text;
    EXPECT_TRUE(progress.str().empty()) << "no progress line unless asked";
}

TEST_F(CheckerTest, TheReplayWinsInTheGameAndNamesTheSwipeWhereGameAndRulesPart) {
    Write(0, LevelFile::Write(Sound(6, 9)));
    std::string problem;
    const auto board = Board::FromLevel(Sound(6, 9), problem);
    ASSERT_TRUE(board) << problem;
    const Solution solution = Solve(*board);
    std::vector<State> states;
    // Verify also fills in the states the rules expect, which the replay compares with the game
    // swipe by swipe.
    ASSERT_TRUE(Verify(*board, solution.swipes, &states));
    // The parts below alter the state after swipe 2 and drop the last swipe, so the solution must
    // be long enough for both.
    ASSERT_GE(solution.swipes.size(), 3u);

    GameReplay game(folder);
    const ReplayResult won = game.Play(0, *board, solution.swipes, states, 1);
    EXPECT_TRUE(won.won) << won.problem;
    EXPECT_EQ(won.problem, "");
    EXPECT_EQ(won.framingProblem, "");
    EXPECT_NEAR(game.SceneTilt(), CameraFraming::Tilt, 0.01f)
        << "the renderer's camera is the one the levels are framed for";

    // The rules claiming something else after the second swipe.
    std::vector<State> wrong = states;
    // states[n] holds the position after n swipes. Copying the piece from state 1 to state 2
    // claims that the second swipe moved nothing, so the replay must stop there and name swipe 2.
    wrong[2].piece = wrong[1].piece;
    const ReplayResult parted = game.Play(0, *board, solution.swipes, wrong, 1);
    EXPECT_FALSE(parted.won);
    EXPECT_NE(parted.problem.find("swipe 2 of"), std::string::npos) << parted.problem;

    // One swipe short of the win.
    std::vector<Direction> shorter(solution.swipes.begin(), solution.swipes.end() - 1);
    // The states still match every swipe that is played, so the missing win is the only thing left
    // to report.
    const ReplayResult unfinished = game.Play(0, *board, shorter, states, 1);
    EXPECT_FALSE(unfinished.won);
    EXPECT_NE(unfinished.problem.find("not won"), std::string::npos) << unfinished.problem;
}
