// The runner's ads commands through the built binary: headless runs start with nothing to
// show, scripts switch the simulated networks, `dump state` reports them, and bad lines stop
// the script while nothing to answer is only an error line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Engine/JsonInstances.h"
#include "RunProcess.h"

namespace {

// A fresh data folder for each run, so no saved state carries over between scripts.
std::string Options() {
    // The counter separates runs within one test process, and the process id separates test
    // processes that run side by side.
    static int runs = 0;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("slidepaint-ads-runner-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    // Process ids are reused, so a folder left by an earlier run may carry the same name.
    std::filesystem::remove_all(folder);
    return "--headless --data-dir " + folder.string();
}

// Picks the state dumps out of the other output by their opening text and keeps only the ads part,
// in the order of the dump commands. Output without a dump gives an empty list, so callers check
// the size before they index.
std::vector<nlohmann::json> States(const std::string& out) {
    std::vector<nlohmann::json> states;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"scene\"", 0) == 0) states.push_back(nlohmann::json::parse(line)["ads"]);
    return states;
}

TEST(AdsRunner, HeadlessNetworksStartNotReadyAndScriptsSwitchThem) {
    // The long wait comes first, so that "not-ready" in the first dump cannot be a load that
    // merely needed more time.
    const ProcessResult run = RunGame(Options(), "frames 600\ndump state\n"
                                                 "ads video ready\nads display ready\ndump state\n"
                                                 "ads video not-ready\ndump state\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto states = States(run.out);
    ASSERT_EQ(states.size(), 3u) << run.out;
    EXPECT_EQ(states[0]["networks"], "simulated");
    EXPECT_EQ(states[0]["display"]["supply"], "not-ready");
    // The whole object is compared, so an added or missing key fails as well as a wrong value.
    EXPECT_EQ(states[0]["video"],
              (nlohmann::json{{"supply", "not-ready"}, {"video", false}, {"rewardedVideo", false}}));
    EXPECT_TRUE(states[0]["overlay"].is_null());
    EXPECT_EQ(states[0]["paused"], false);
    EXPECT_EQ(states[0]["pacing"],
              (nlohmann::json{{"lastAdsTime", 0.0}, {"adsFreq", 30.0}, {"firstRequestSkipped", false}}));

    EXPECT_EQ(states[1]["display"]["supply"], "ready");
    EXPECT_EQ(states[1]["video"]["video"], true);
    EXPECT_EQ(states[1]["video"]["rewardedVideo"], true);
    EXPECT_EQ(states[2]["video"]["rewardedVideo"], false);
    // The third dump follows a video command only, so the display supply must still be ready: the
    // two are switched apart.
    EXPECT_EQ(states[2]["display"]["supply"], "ready");
}

TEST(AdsRunner, NothingToAnswerIsAnErrorLineAndTheScriptGoesOn) {
    const ProcessResult run = RunGame(Options(), "ads finish\nads skip\nads fail\nads close\ndump state\n");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"[error] ads finish: no video is showing", "[error] ads skip: no video is showing",
                             "[error] ads fail: no video is showing", "[error] ads close: no advertisement is showing"})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << " missing in: " << run.err;
    // The dump is the last line of the script, so its presence shows that the four error lines
    // before it did not stop the run.
    EXPECT_EQ(States(run.out).size(), 1u);
}

// Each script gets its own run because the first bad line ends it. Lines are numbered from 1, and
// the word "ads" is not counted as an argument: "ads finish now" has two where one is expected.
TEST(AdsRunner, BadAdsLinesStopTheScriptWithStatusTwo) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"ads\n", "line 1: expected 1 or 2 arguments, got 0"},
        {"frames 1\nads dance\n", "line 2: unknown ads command \"dance\""},
        {"ads video soon\n", "line 1: \"soon\" is neither ready nor not-ready"},
        {"ads display\n", "line 1: expected 2 arguments, got 1"},
        {"ads finish now\n", "line 1: expected 1 argument, got 2"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunGame(Options(), c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << " gave: " << run.err;
    }
}

TEST(AdsRunner, APlaceholderBuildHasNoSimulatedNetworksToDrive) {
    const auto resources =
        std::filesystem::temp_directory_path() / ("slidepaint-ads-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(resources);
    // Only the settings asset should differ from the real resources, so they are copied whole and
    // that file is replaced. Overwriting lets the copy work over a leftover folder.
    std::filesystem::copy(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets" / "Resources", resources,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(resources / "SimulatedAds.json") << R"({"simulate":false})";
    const ProcessResult run =
        RunGame(Options() + " --resources " + resources.string(), "ads video ready\ndump state\n");
    // Removed before the checks, because a failed ASSERT leaves the test at once and would keep
    // the folder.
    std::filesystem::remove_all(resources);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("[error] ads video: the simulated ad networks are not installed in this run"),
              std::string::npos)
        << run.err;
    const auto states = States(run.out);
    // The refused command is only an error line here too, so the dump after it still runs.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["networks"], "placeholder");
}

} // namespace
