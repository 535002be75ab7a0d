// The level editor driven by the headless runner, as a script would make a level without a
// window: the debug option opens the editor, `editor` commands change the board and save it
// under the working directory, and `scene Game` then plays the saved board. Bad lines stop the
// script with status 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Board/LevelFile.h"
#include "RunProcess.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary as a child process in a throwaway project folder, then judges it by its
// exit status, its two output streams and the level files it leaves. SetUp lays out the folder,
// Run writes a script there and starts the game on it, and Saved reads a level back as raw text.
// Runs within one test share the folder and its data directory, so what one run saves is there for
// the next.
class EditorRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int runs = 0;
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for the tests of one process. The folder is still removed first, since an earlier
        // process may have had the same id.
        folder = fs::temp_directory_path() /
                 ("slidepaint-editor-runner-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        fs::remove_all(folder);
        const fs::path resources = folder / "Assets" / "Resources";
        fs::create_directories(resources / "Levels");
        fs::copy_file(fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/GameConfig.json",
                      resources / "GameConfig.json");
        std::ofstream(resources / "Device.json") << R"({"encrypt":false})";
        LevelModel level;
        level.Dimensions = {6, 7};
        level.CameraModel = CameraModel({2.5f, -9.0f, -40.0f}, 20.6f);
        level.PlayerModel = PlayerModel({0.0f, 0.0f, -1.0f});
        level.WallModels.push_back({{1, 1, 0}, {0, 0, 0}, {1, 1, 1}});
        // Six files with the same text, so a save that touches the wrong level shows up as a
        // difference between them.
        for (int id = 0; id < 6; ++id)
            std::ofstream(resources / "Levels" / (std::to_string(id) + ".txt")) << LevelFile::Write(level);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the game headless in the test folder, as a designer would from the project folder.
    ProcessResult Run(const std::string& script) const {
        // The temporary stream is destroyed at the end of this statement, which closes the script
        // before the shell starts the game.
        std::ofstream(folder / "script.txt") << script;
        // The cd takes place in the child shell: the test's own working directory stays as it is,
        // and the relative script and output names fall inside the folder.
        const std::string command = "cd " + folder.string() + " && " + SLIDEPAINT_BINARY + " --headless --data-dir " +
                                    (folder / "data").string() + " --script script.txt > out.txt 2> err.txt";
        const int raw = std::system(command.c_str());
        ProcessResult result;
        // std::system returns a wait status, not the exit code. A shell that did not exit normally
        // becomes -1, which matches neither the 0 nor the 2 the tests expect.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = ReadWhole(folder / "out.txt");
        result.err = ReadWhole(folder / "err.txt");
        return result;
    }
    std::string Saved(int id) const {
        return ReadWhole(folder / "Assets" / "Resources" / "Levels" / (std::to_string(id) + ".txt"));
    }

    fs::path folder;
};

TEST_F(EditorRunnerTest, AScriptEditsSavesAndPlaysALevel) {
    // The player has come as far as level 4, which the game then plays.
    fs::create_directories(folder / "data");
    std::ofstream(folder / "data" / "(GameData).ea") << R"({"currentLevel":4,"targetLevel":4,"unlockedLevel":4})";
    // The wall at 4.5,2 is two cells wide, so it takes columns 4 and 5 of row 2. The enemy set at
    // 5,5 moves on to 5,6, and the piece asked for at 2.5 lands on column 2.
    const ProcessResult run = Run("wait 2.5\n"
                                  "debug Editor\n"
                                  "frames 2\n"
                                  "editor level 4\n"
                                  "editor remove 1 1\n"
                                  "editor wall 3 5\n"
                                  "editor wall 4.5 2 180 2 1\n"
                                  "editor enemy 1 3\n"
                                  "editor enemy 5 5\n"
                                  "editor move 5 5 5 6\n"
                                  "editor piece 2.5 0\n"
                                  "editor camera 2.5 -10 -42 22\n"
                                  "editor paint 0 6\n"
                                  "frames 40\n"
                                  "dump board\n"
                                  "editor save\n"
                                  "scene Game\n"
                                  "frames 1\n"
                                  "dump board\n"
                                  "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The message of a successful save carries the [error] tag while the run still ends with
    // status 0, so the tag alone does not mean failure.
    EXPECT_NE(run.err.find("[error] Saved!"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Save level 4 successful!"), std::string::npos) << run.err;
    // Two pictures: the edited board, then the board the game built from the saved file.
    const size_t firstEnd = run.out.find('\n', run.out.find("share=")) + 1;
    const std::string editorBoard = run.out.substr(0, firstEnd);
    const std::string gameBoard = run.out.substr(firstEnd);
    // Rows run from y = 6 at the top down to y = 0, so the painted cell 0,6 is the first
    // character, the one reset to '.' for the game's picture.
    const std::string rows = "#....E\n"
                             "...X..\n"
                             "......\n"
                             ".E....\n"
                             "....XX\n"
                             "......\n"
                             "..P...\n";
    EXPECT_EQ(editorBoard.substr(0, rows.size()), rows) << editorBoard;
    std::string unpainted = rows;
    unpainted[0] = '.'; // play starts with nothing painted
    EXPECT_EQ(gameBoard.substr(0, rows.size()), unpainted) << gameBoard;
    EXPECT_NE(gameBoard.find("level=4"), std::string::npos) << gameBoard;

    const LevelFile::ReadResult saved = LevelFile::Parse(Saved(4));
    ASSERT_TRUE(saved.level) << saved.error << "\n" << Saved(4);
    EXPECT_EQ(saved.level->WallModels.size(), 2u) << "the level's two walls, not the board's four";
    EXPECT_EQ(saved.level->EnemyModels.size(), 2u);
    EXPECT_EQ(saved.level->PaintedCoordinates, (std::vector<GridPosition>{{0, 6}}));
    EXPECT_EQ(saved.level->PlayerModel.Position, Engine::Vector3(2, 0, -1));
    EXPECT_EQ(saved.level->CameraModel.Position, Engine::Vector3(2.5f, -10.0f, -42.0f));
    EXPECT_FLOAT_EQ(saved.level->CameraModel.Size, 22.0f);
    EXPECT_EQ(Saved(3), Saved(5)) << "only level 4 was written";
}

TEST_F(EditorRunnerTest, BadLinesStopWithStatusTwoAndEditsOutsideTheEditorAreErrorLines) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"scene Nowhere\n", "line 1: unknown scene \"Nowhere\""},
        {"debug Nothing\n", "line 1: no debug option \"Nothing\" (there is: Editor)"},
        {"editor\n", "line 1: expected an editor command"},
        {"editor fly 1 2\n", "line 1: unknown editor command \"fly\""},
        {"wait 2.5\ndebug Editor\neditor wall 1\n", "line 3: editor wall does not take 1 argument"},
        {"wait 2.5\ndebug Editor\neditor wall 1 2 45 3\n", "line 3: editor wall does not take 4 arguments"},
        {"wait 2.5\ndebug Editor\neditor paint 1 1 maybe\n", "line 3: paint takes on or off"},
        {"wait 2.5\ndebug Editor\neditor camera 1 2 3 200\n", "line 3: the field of view is between 0 and 180"},
        {"wait 2.5\ndebug Editor\neditor piece one 2\n", "line 3: \"one\" is not a number"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = Run(c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << " gave: " << run.err;
    }
    // The first two lines come before the editor opens, and the remove names a cell with nothing
    // on it. They are well formed, so the script carries on to quit and status 0.
    const ProcessResult outside = Run("editor wall 1 1\neditor save\nwait 2.5\ndebug Editor\neditor remove 3 3\n"
                                      "debug\nquit\n");
    EXPECT_EQ(outside.status, 0) << outside.err;
    EXPECT_NE(outside.err.find("[error] editor wall: the level editor is not open"), std::string::npos) << outside.err;
    EXPECT_NE(outside.err.find("[error] editor remove: no wall or enemy of the level at 3,3"), std::string::npos)
        << outside.err;
    // The whole of standard output is compared, so an error line printed there would fail the
    // test.
    EXPECT_EQ(outside.out, "Editor\n") << "debug alone lists the options";
}

} // namespace
