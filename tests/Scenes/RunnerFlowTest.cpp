// The runner's view of the game flow, in-process against the game scene: every handler the
// scene binds is reached by `press` in the state that shows its control, and `dump state`
// reports the panels, the skip-level entry and the interstitial pacing along the way.
#include <gtest/gtest.h>

#include <sstream>

#include "App/Runner/ScriptRunner.h"
#include "Engine/JsonInstances.h"
#include "Engine/Time.h"
#include "Scenes/GameFixture.h"

namespace {

class RunnerFlowTest : public GameTest {
protected:
    App::ExitStatus Run(const std::string& script) {
        App::ScriptRunner runner(App::HeadlessHost(), out, err);
        std::istringstream lines(script);
        return runner.Run(lines);
    }
    std::vector<nlohmann::json> States() const {
        std::vector<nlohmann::json> states;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"scene\"", 0) == 0) states.push_back(nlohmann::json::parse(line));
        return states;
    }
    std::ostringstream out, err;
};

} // namespace

TEST_F(RunnerFlowTest, EveryHandlerIsPressedThroughItsControlAndTheStateFollows) {
    // The shipped ad settings: headless runs start with nothing ready.
    std::filesystem::copy_file(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/SimulatedAds.json",
                               folder / "resources" / "SimulatedAds.json");
    WriteLevel(0, {"...", "P.."});
    WriteLevel(1, {"P.."});
    Play(0);
    ASSERT_EQ(Run("frames 30\n"
                  "press OpenSetting\npress ToggleHaptic\ndump state\npress CloseSetting\n"
                  "press StartGame\nframes 2\ndump state\n"
                  "ads video ready\nframes 2\ndump state\n"
                  "press SkipLevel\nads finish\nframes 150\ndump state\n"
                  "press TakeScreenshot\npress nextbutton\nframes 30\npress StartGame\npress restrtbutton\n"
                  "dump state\n"),
              App::ExitStatus::Ok)
        << err.str();
    for (const std::string& line : logLines) EXPECT_EQ(line.find("press "), std::string::npos) << line;

    const auto states = States();
    ASSERT_EQ(states.size(), 5u) << out.str();
    EXPECT_EQ(states[0]["panels"]["settings"], true);
    EXPECT_EQ(states[0]["isHaptic"], false);
    EXPECT_EQ(states[1]["panels"]["settings"], false);
    EXPECT_EQ(states[1]["panels"]["restartButton"], true);
    EXPECT_EQ(states[1]["skipLevelShown"], false) << "no video ready in a headless run";
    EXPECT_EQ(states[2]["skipLevelShown"], true);
    EXPECT_EQ(states[3]["panels"]["levelComplete"], true) << "the watched video won the level";
    EXPECT_EQ(states[3]["skipLevelShown"], false);
    EXPECT_EQ(states[3]["currentLevel"], 1);
    EXPECT_EQ(states[3]["adsCount"], -1);
    EXPECT_EQ(states[3]["lastShowAdsTime"], 0.0);
    EXPECT_EQ(states[4]["levelId"], 1);
    EXPECT_EQ(states[4]["adsCount"], 1) << "next, then restart: two occasions after the skip";
    EXPECT_EQ(states[4]["panels"]["levelComplete"], false);
}

// A script whose reading fails part way (an I/O error: the stream's buffer throws) ends the run
// with an error line and status 1, as an internal failure, not by aborting the game.
TEST_F(RunnerFlowTest, AScriptThatCannotBeReadEndsTheRunWithAnError) {
    struct FailingAfterOneLine : std::streambuf {
        std::string first = "frames 1\n";
        FailingAfterOneLine() { setg(first.data(), first.data(), first.data() + first.size()); }
        int_type underflow() override { throw std::ios_base::failure("read error"); }
    } buffer;
    std::istream script(&buffer);
    App::ScriptRunner runner(App::HeadlessHost(), out, err);
    EXPECT_EQ(runner.Run(script), App::ExitStatus::Internal);
    EXPECT_NE(err.str().find("line 2: the script could not be read"), std::string::npos) << err.str();
}
