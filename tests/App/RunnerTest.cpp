// The headless runner as a player of scripts: its commands, clock and exit statuses.
#include <gtest/gtest.h>

#include "Engine/JsonInstances.h"
#include "RunProcess.h"

namespace {

// The path is built once, on the first call, so the tests of one process share one data folder,
// while the process id keeps test processes running side by side apart. Only the path is made
// here, not the folder.
std::string DataDirOption() {
    static const auto folder =
        std::filesystem::temp_directory_path() / ("slidepaint-runner-" + std::to_string(::getpid()));
    return "--headless --data-dir " + folder.string();
}

// Searches from the end, so earlier dumps in the same output are skipped. Output without a state
// gives a null JSON value rather than a parse error.
nlohmann::json LastState(const std::string& out) {
    const auto start = out.rfind("{\"scene\"");
    return start == std::string::npos ? nlohmann::json()
                                      : nlohmann::json::parse(out.substr(start, out.find('\n', start) - start));
}

} // namespace

// The clock runs at 60 frames a second: 30 frames and a wait of 0.5 s make frame 60 at 1.0 s. The
// background then adds 90 s and no frame, and one more frame gives frame 61 at 91 + 1/60 s.
TEST(Runner, FramesWaitAndBackgroundMoveTheVirtualClock) {
    const ProcessResult run = RunGame(DataDirOption(), "frames 30 # half a second\nwait 0.5\ndump state\n"
                                                       "background 90\nframes 1\ndump state\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Takes the first line of the output as the first dump, so the game must print nothing before
    // it.
    const auto first = nlohmann::json::parse(run.out.substr(0, run.out.find('\n')));
    EXPECT_EQ(first["scene"], "Start");
    EXPECT_EQ(first["frame"], 60);
    EXPECT_NEAR(first["realtime"].get<double>(), 1.0, 1e-9);
    const auto second = LastState(run.out);
    EXPECT_EQ(second["frame"], 61) << "no frames run in the background";
    EXPECT_NEAR(second["realtime"].get<double>(), 91.0 + 1.0 / 60.0, 1e-6);
    // A step as long as the 90 s away would break this bound by far.
    EXPECT_LT(second["time"].get<double>(), 1.4) << "a stay in the background is not one giant game step";
}

TEST(Runner, BadLinesStopTheScriptWithStatusTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\nfly away\n", "line 2: unknown command \"fly\""},
        {"frames\n", "line 1: expected 1 argument"},
        {"\n# only a comment\nframes -3\n", "line 3: \"-3\" is not a whole number"},
        {"wait soon\n", "line 1: \"soon\" is not a number of seconds"},
        {"key Banana\n", "line 1: unknown key \"Banana\""},
        {"dump everything\n", "line 1: unknown dump"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunGame(DataDirOption(), c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << " gave: " << run.err;
    }
}

TEST(Runner, BadOptionsAndUnknownScenesAreUsageErrors) {
    EXPECT_EQ(RunGame("--headless --scene Nowhere", "").status, 2);
    EXPECT_EQ(RunGame("--headless --pref novalue", "").status, 2);
    EXPECT_EQ(RunGame("--headless --bogus", "").status, 2);
    // The counterpart of the refusals above: a preference written as name=value and a known key
    // are accepted.
    const ProcessResult ok = RunGame(DataDirOption() + " --pref player_speed=3", "key F1\nquit\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
    // The temporary directory surely exists, so the refusal must come from its being a folder, not
    // from a missing path.
    const ProcessResult folder =
        RunGame(DataDirOption() + " --script " + std::filesystem::temp_directory_path().string(), "");
    EXPECT_EQ(folder.status, 2) << folder.err;
    EXPECT_NE(folder.err.find("it is a folder"), std::string::npos) << folder.err;
}

// The steering keys play as in the window: nothing before the start prompt is answered, then
// Right (or D) slides the piece to the right edge and W (or Up) to the top.
TEST(Runner, KeysSteerAsInTheWindow) {
    // Two runs cover both names of each direction.
    for (const auto& [right, up] : {std::pair{"Right", "W"}, std::pair{"D", "Up"}}) {
        const ProcessResult run = RunGame(DataDirOption() + " --scene Game",
                                          std::string("frames 40\nkey ") + right + "\nframes 40\ndump state\n" +
                                              "press StartGame\nframes 3\nkey " + right + "\nframes 40\ndump state\n" +
                                              "key " + up + "\nframes 60\ndump state\nquit\n");
        // Stops here on failure, as the checks below index three states.
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<nlohmann::json> states;
        for (size_t at = run.out.find("{\"scene\""); at != std::string::npos; at = run.out.find("{\"scene\"", at + 1))
            states.push_back(nlohmann::json::parse(run.out.substr(at, run.out.find('\n', at) - at)));
        ASSERT_EQ(states.size(), 3u) << run.out;
        EXPECT_EQ(states[0]["piece"]["x"], 0) << right << ": no steering before the start";
        EXPECT_GT(states[1]["piece"]["x"].get<int>(), 0) << right;
        // The slide to the right must leave the row unchanged; y grows upwards, as the next check
        // relies on.
        EXPECT_EQ(states[1]["piece"]["y"], states[0]["piece"]["y"]);
        EXPECT_GT(states[2]["piece"]["y"].get<int>(), states[1]["piece"]["y"].get<int>()) << up;
    }
}

// The end of the input ends the game as a success, just as quit does.
TEST(Runner, ScriptEndingWithoutQuitStillSucceeds) {
    const ProcessResult run = RunGame(DataDirOption(), "frames 2\n");
    EXPECT_EQ(run.status, 0) << run.err;
}
