// The runner's board commands, driven in-process against the game scene.
#include <gtest/gtest.h>

#include <sstream>

#include "App/Runner/ScriptRunner.h"
#include "Engine/JsonInstances.h"
#include "Engine/Time.h"
#include "Levels/LevelLink.h"
#include "Levels/ProofTask.h"
#include "Scenes/GameFixture.h"

namespace {

// Holds the streams the runner writes to. Each call of Run builds a new ScriptRunner, but the
// scene put up by Play stays, so a later script carries on from where the earlier one left the
// board.
class RunnerBoardTest : public GameTest {
protected:
    App::ExitStatus Run(const std::string& script) {
        // Emptied before each script so that the checks after a call see only that call's text.
        // The table of bad lines below calls Run repeatedly and searches err for one message at a
        // time.
        out.str({});
        err.str({});
        App::ScriptRunner runner(App::HeadlessHost(), out, err);
        std::istringstream lines(script);
        return runner.Run(lines);
    }
    std::ostringstream out, err;
};

} // namespace

TEST_F(RunnerBoardTest, SwipesPressesAndTheBoardPicture) {
    LevelModel level = Draw({"X...", "P..E"});
    WriteLevel(0, level);
    Play(0);
    ASSERT_EQ(Run("frames 30\ndump board\npress StartGame\nswipe right\nframes 20\ndump board\ndump state\n"),
              App::ExitStatus::Ok)
        << err.str();
    const std::string text = out.str();
    const std::string before = "X...\nP..E\nshare=0.14285715 level=0\n";
    // Seven cells exist, as X has none. The swipe paints three, the start cell included, and the
    // living enemy's cell counts as painted too, which gives 4/7.
    const std::string after = "X...\n##PE\nshare=0.5714286 level=0\n";
    // Both prefixes must match before the JSON is parsed, because the parse starts at the sum of
    // their lengths and would otherwise begin in the middle of other text.
    ASSERT_EQ(text.substr(0, before.size()), before);
    ASSERT_EQ(text.substr(before.size(), after.size()), after);
    const auto state = nlohmann::json::parse(text.substr(before.size() + after.size()));
    EXPECT_EQ(state["scene"], "Game");
    EXPECT_EQ(state["levelId"], 0);
    EXPECT_NEAR(state["share"].get<double>(), 4.0 / 7.0, 1e-6);
    EXPECT_EQ(state["isGameStarted"], true);
    EXPECT_EQ(state["isGameEnded"], false);
    EXPECT_EQ(state["isOver"], false);
    EXPECT_EQ(state["inputDisabled"], false);
    // Rows are drawn top first, so the piece's row is y = 0. It stops at x = 2, the cell before
    // the enemy on x = 3.
    EXPECT_EQ(state["piece"], nlohmann::json({{"x", 2}, {"y", 0}}));
    EXPECT_EQ(state["panels"], nlohmann::json({{"startPrompt", false},
                                               {"restartButton", true},
                                               {"levelComplete", false},
                                               {"levelFailed", false},
                                               {"settings", false}}));
}

TEST_F(RunnerBoardTest, TouchMovesByPixelsAndBadLinesAreReported) {
    WriteLevel(0, {"....", "P..."});
    Play(0);
    // The touch is longer in x than in y, and the piece slides right along its row. A press that
    // finds no control is only logged, so the status is still Ok, unlike the malformed lines
    // below, which give Usage.
    ASSERT_EQ(Run("frames 30\npress StartGame\ntouch 3 1\nframes 20\ndump board\npress Nowhere\n"),
              App::ExitStatus::Ok);
    EXPECT_EQ(out.str(), "....\n###P\nshare=0.5 level=0\n");
    EXPECT_TRUE(LogContains("press Nowhere: no visible, interactable control is bound to it"));
    struct Case {
        const char* line;
        const char* message;
    };
    for (const Case& c :
         {Case{"swipe sideways", "unknown direction \"sideways\""}, Case{"swipe", "expected 1 argument"},
          Case{"touch 3", "expected 2 arguments"}, Case{"touch 3 far", "\"far\" is not a number of pixels"},
          Case{"press", "expected 1 argument"}}) {
        EXPECT_EQ(Run(std::string(c.line) + "\n"), App::ExitStatus::Usage) << c.line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << " gave: " << err.str();
    }
}

// `board prove` and `board endless`: the solver and the endless run's maker for scripts. A
// proven board's swipes must win it on the rules, an endless board's link must open back to a
// board whose proof gives the par printed, and bad lines are refused as the runner refuses any.
TEST_F(RunnerBoardTest, BoardCommandsProveLinksAndMakeEndlessBoards) {
    const LevelModel level = Draw({"....", "....", "P..."});
    const std::string link = Levels::LevelLink::Encode(level).value();
    // With a wall at 2,1, no order of swipes ever paints the cell 1,1.
    const std::string unwinnable = Levels::LevelLink::Encode(Draw({"....", "..X.", "P..."})).value();
    // Neither an unwinnable board nor a link that does not decode changes the status. The first
    // three commands print one line each, in order, and the last one leaves its message in the
    // log.
    ASSERT_EQ(
        Run("board prove " + link + "\nboard endless 3 2\nboard prove " + unwinnable + "\nboard prove Bnotalink\n"),
        App::ExitStatus::Ok)
        << err.str();
    std::istringstream printed(out.str());
    std::string proof, endless, refused;
    std::getline(printed, proof);
    std::getline(printed, endless);
    std::getline(printed, refused);
    // From its corner the piece can only slide on to other corners, so it never stops where a
    // swipe would cross 1,1. That cell also borders the wall, so painting around it does not
    // enclose it.
    EXPECT_EQ(refused, "proof verdict=unwinnable reason=\"the cell 1,1 can never be painted\"");

    const std::string swipesKey = " swipes=";
    ASSERT_EQ(proof.rfind("proof verdict=shortest par=", 0), 0u) << proof;
    // The swipes are the last field, so everything after the key is letters.
    const std::string letters = proof.substr(proof.find(swipesKey) + swipesKey.size());
    std::string problem;
    const std::optional<Levels::Board> board = Levels::Board::FromLevel(level, problem);
    ASSERT_TRUE(board) << problem;
    const std::vector<Direction> swipes = Levels::SwipesOfLetters(letters);
    // The printed letters are replayed on a board built from the level itself, so the check does
    // not rest on the printed verdict.
    EXPECT_TRUE(Levels::Verify(*board, swipes)) << letters;
    // The trailing space makes the number match whole: par=1 must not be found in par=12.
    EXPECT_NE(proof.find("par=" + std::to_string(swipes.size()) + " "), std::string::npos) << proof;

    ASSERT_EQ(endless.rfind("endless seed=3 step=2 par=", 0), 0u) << endless;
    const std::string endlessLink = endless.substr(endless.find(" link=") + 6);
    const Levels::LevelLink::Decoded opened = Levels::LevelLink::Decode(endlessLink);
    ASSERT_TRUE(opened.level) << opened.error;
    // The par is worked out again from the decoded level, so a link that lost part of the board
    // would show up as a different proof. Run comes first, since the verdict and par are its
    // results.
    Levels::ProofTask task(*opened.level);
    task.Run();
    ASSERT_TRUE(task.Proven()) << task.Reason();
    EXPECT_NE(endless.find(" par=" + std::to_string(task.Par()) + " "), std::string::npos) << endless;
    EXPECT_TRUE(LogContains("board prove: ")) << "a link that does not decode is an error line";

    // In turn: no subcommand, no link, a missing step, a seed that is not a number and a negative
    // step.
    for (const char* line : {"board", "board prove", "board endless 1", "board endless x 1", "board endless 1 -2"})
        EXPECT_EQ(Run(std::string(line) + "\n"), App::ExitStatus::Usage) << line;
}
