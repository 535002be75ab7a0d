// The level designer played by the headless game, as a player's taps and drags: reached from
// the menu, it shares only boards the solver proves (and says why it refuses the others), keeps
// the board being designed and the list of boards over a restart, comes back from a test with
// the board exactly as designed, and answers bad lines as usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/JsonInstances.h"
#include "Flow/Designer/BoardDesign.h"
#include "Levels/LevelLink.h"
#include "RunProcess.h"

namespace {

namespace fs = std::filesystem;

class DesignerRun : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        folder = fs::temp_directory_path() /
                 ("slidepaint-designer-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // One game process on this test's data folder, from the menu into the designer.
    ProcessResult Play(const std::string& script) const {
        return RunGame("--headless --scene MHome --data-dir " + folder.string(),
                       "frames 2\npress OpenDesigner\nframes 2\n" + script + "quit\n");
    }

    fs::path folder;
};

std::vector<nlohmann::json> States(const std::string& out) {
    std::vector<nlohmann::json> states;
    for (size_t at = out.find("{\"scene\""); at != std::string::npos; at = out.find("{\"scene\"", at + 1))
        states.push_back(nlohmann::json::parse(out.substr(at, out.find('\n', at) - at)));
    return states;
}

std::string Rows(const nlohmann::json& state) {
    std::string rows;
    if (!state.contains("designer")) return "(no designer)";
    for (const auto& row : state["designer"]["board"]) rows += row.get<std::string>() + "/";
    return rows;
}

// "link=TEXT par=N" lines of `designer share`.
std::vector<std::string> Links(const std::string& out) {
    std::vector<std::string> links;
    for (size_t at = out.find("link="); at != std::string::npos; at = out.find("link=", at + 1))
        links.push_back(out.substr(at + 5, out.find(' ', at) - at - 5));
    return links;
}

} // namespace

TEST_F(DesignerRun, ABoardThatCannotBeClearedIsNotSharedAndTheSolversReasonIsShown) {
    // Walls on both sides of the piece in its corner: no swipe moves it, its cell is never
    // painted. With the walls taken away, one on the left edge and an enemy, the solver proves it.
    const ProcessResult run =
        Play("designer tap 1 0\ndesigner tap 0 1\ndesigner share\ndump state\n"
             "designer undo\ndesigner undo\ndesigner tap 0 4\ndesigner tool enemy\ndesigner tap 3 3\n"
             "designer share\ndump state\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("refused: the cell 0,0 can never be painted\n"), std::string::npos) << run.out;
    const std::vector<nlohmann::json> states = States(run.out);
    ASSERT_EQ(states.size(), 2u) << run.out;
    EXPECT_EQ(states[0]["scene"], "Designer");
    EXPECT_EQ(states[0]["designer"]["message"], "This board cannot be cleared: the cell 0,0 can never be painted");
    EXPECT_EQ(Rows(states[0]), "....../....../....../....../....../....../X...../PX..../")
        << "the player keeps designing";

    const std::vector<std::string> links = Links(run.out);
    ASSERT_EQ(links.size(), 1u) << run.out;
    EXPECT_NE(states[1]["designer"]["message"].get<std::string>().find("PAR "), std::string::npos);
    const Levels::LevelLink::Decoded decoded = Levels::LevelLink::Decode(links[0]);
    ASSERT_TRUE(decoded.level) << decoded.error;
    std::string error;
    const std::optional<DesignBoard> shared = BoardDesign::FromLevel(*decoded.level, error);
    ASSERT_TRUE(shared) << error;
    EXPECT_EQ(shared->Picture('/') + "/", Rows(states[1])) << "the link carries the board as designed";
}

TEST_F(DesignerRun, TheBoardBeingDesignedAndTheListAreThereAfterARestart) {
    const ProcessResult first = Play("designer size 7 9\ndesigner drag 1 4 5 4\ndesigner tool enemy\n"
                                     "designer tap 3 7\ndesigner tool piece\ndesigner tap 6 0\ndump state\n"
                                     "designer new\ndesigner tool wall\ndesigner tap 2 2\ndesigner boards\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string designed = Rows(States(first.out).at(0));

    // A second game on the same data folder: the new board is open; the first is in the list.
    const ProcessResult second = Play("dump state\ndesigner boards\ndesigner open 2\ndump state\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const std::vector<nlohmann::json> states = States(second.out);
    ASSERT_EQ(states.size(), 2u) << second.out;
    EXPECT_EQ(Rows(states[0]), "....../....../....../....../....../..X.../....../P...../");
    EXPECT_EQ(states[0]["designer"]["boards"], 2);
    EXPECT_EQ(Rows(states[1]), designed) << "the first board, as it was left";
    EXPECT_EQ(states[1]["designer"]["width"], 7);
    EXPECT_FALSE(states[1]["designer"]["canUndo"].get<bool>()) << "an opened board starts a history of its own";

    // Deleted and renamed boards stay so over a restart too.
    ASSERT_EQ(Play("designer rename 2 my first\ndesigner delete 1\n").status, 0);
    const ProcessResult third = Play("designer boards\n");
    EXPECT_NE(third.out.find("1 my first 7x9"), std::string::npos) << third.out;
    EXPECT_EQ(third.out.find("\n2 "), std::string::npos) << third.out;
}

TEST_F(DesignerRun, BadDesignerLinesAreUsageErrorsAndRefusedEditsGoOn) {
    struct Case {
        const char* line;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"designer size 3 8", 2, "a side is 4 to 24 cells, not 3"},
        {"designer size 6 25", 2, "a side is 4 to 24 cells, not 25"},
        {"designer size six 8", 2, "\"six\" is not a whole number"},
        {"designer tool hammer", 2, "unknown tool \"hammer\""},
        {"designer tap 1", 2, "designer tap takes 2 arguments, not 1"},
        {"designer paint 1 1", 2, "unknown designer command \"paint\""},
        {"designer", 2, "expected a designer command"},
        {"designer tap 6 0", 0, "designer tap: The cell 6,0 is outside the 6 x 8 board"},
        {"designer tool enemy\ndesigner tap 0 0", 0, "designer tap: The piece starts on 0,0"},
        {"designer leave", 0, "designer leave: no board is being tested"},
        {"designer open 5", 0, "designer open: there is no saved board 5"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = Play(std::string(c.line) + "\n");
        EXPECT_EQ(run.status, c.status) << c.line << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.line << " gave: " << run.err;
    }
    // Outside the designer the commands say where they work.
    const ProcessResult menu = RunGame("--headless --scene MHome --data-dir " + folder.string(), "designer tap 1 1\n");
    EXPECT_EQ(menu.status, 0);
    EXPECT_NE(menu.err.find("the designer is not open (press OpenDesigner in the menu)"), std::string::npos);
}

TEST_F(DesignerRun, LeavingATestRestoresTheDesignExactlyWhateverHappenedInIt) {
    // A 6 x 8 board with two walls on its left edge and an enemy in the middle, the piece in the
    // bottom-left corner: up, right, up, right, down, left win it (the solver's solution).
    const std::string design = "designer drag 0 4 1 4\ndesigner tool enemy\ndesigner tap 3 3\ndesigner tool wall\n";
    const std::string play = "frames 40\npress StartGame\nframes 5\n";
    auto swipes = [](std::initializer_list<const char*> ways) {
        std::string lines;
        for (const char* way : ways) lines += std::string("swipe ") + way + "\nframes 60\n";
        return lines;
    };
    struct Case {
        const char* what;
        std::string inTest;
        std::string leave;
    };
    const Case cases[] = {
        {"left at once", "", "designer leave\n"},
        {"left after swipes that paint", play + swipes({"up", "right"}), "designer leave\n"},
        {"left after a restart", play + swipes({"up"}) + "press restrtbutton\nframes 40\n", "designer leave\n"},
        {"left by NEXT after the win", play + swipes({"up", "right", "up", "right", "down", "left"}) + "frames 120\n",
         "press nextbutton\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const ProcessResult run = Play(design + "dump state\ndesigner test\n" + c.inTest + "dump state\n" + c.leave +
                                       "frames 5\ndump state\ndesigner undo\ndump state\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<nlohmann::json> states = States(run.out);
        ASSERT_EQ(states.size(), 4u) << run.out;
        EXPECT_EQ(states[1]["scene"], "Game");
        EXPECT_EQ(states[1].value("source", ""), "designer") << "the test plays the designed board";
        if (c.leave == "press nextbutton\n") { EXPECT_EQ(states[1]["panels"]["levelComplete"], true) << "won"; }
        ASSERT_EQ(states[2]["scene"], "Designer") << run.err;
        EXPECT_EQ(Rows(states[2]), Rows(states[0])) << "the walls, the enemy and the piece as designed";
        EXPECT_EQ(states[2]["designer"]["tool"], "wall");
        EXPECT_EQ(states[2]["designer"]["canUndo"], true);
        EXPECT_EQ(Rows(states[3]), "....../....../....../XX..../....../....../....../P...../")
            << "the history is kept too: undo takes the enemy away";
    }
}
