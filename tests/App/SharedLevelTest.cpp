// A shared level won in the real headless game leaves the campaign's saved records byte for
// byte as they were; the same kind of win in the campaign does change them, so the comparison
// is one that can tell.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "Board/LevelFile.h"
#include "Engine/JsonInstances.h"
#include "Engine/Resources.h"
#include "Levels/BoardRules.h"
#include "Levels/LevelLink.h"
#include "Levels/ProofTask.h"
#include "RunProcess.h"

namespace fs = std::filesystem;

namespace {

// Runs the game as a separate headless process against a temporary data folder and compares two
// record files before and after a win. The fixture's first run creates those files and keeps their
// bytes; each test then starts a second run on the same folder. The winning swipes are computed in
// the test process by proving the level, and are sent to the game as script lines. What the game
// did is read back from the JSON state lines it prints.
const fs::path Shipped = fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets" / "Resources";

// A file that can't be opened yields an empty string, so two missing files would compare equal;
// SetUp therefore insists that both baselines are non-empty.
std::string Bytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::vector<nlohmann::json> States(const std::string& out) {
    std::vector<nlohmann::json> states;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"scene\"", 0) == 0) states.push_back(nlohmann::json::parse(line));
    return states;
}

// The swipes of the board's proof as runner lines, each given time to end its slide.
std::string SwipeLines(const LevelModel& level) {
    Levels::ProofTask task(level);
    task.Run();
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and can't
    // be used in a function returning a string.
    EXPECT_TRUE(task.Proven()) << task.Reason();
    std::string lines;
    for (Direction swipe : task.Result().swipes)
        lines += std::string("swipe ") + Levels::SwipeWord(swipe) + "\nframes 90\n";
    return lines;
}

LevelModel ShippedLevel(const std::string& id) {
    const fs::path previous = Engine::Resources::Root();
    Engine::Resources::SetRoot(Shipped);
    LevelFile::ReadResult read = LevelFile::Read(id);
    // The root is shared by the whole test process, so it is put back before value() is called on
    // a result that may hold no level.
    Engine::Resources::SetRoot(previous);
    return std::move(read.level.value());
}

class SharedLevel : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        data = fs::temp_directory_path() / ("slidepaint-shared-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        // A first run writes the campaign's records as a player's device holds them.
        const ProcessResult first = Run("--scene Game", "frames 5\nquit\n");
        // A fatal failure here keeps the test body from running without a baseline.
        ASSERT_EQ(first.status, 0) << first.err;
        progress = Bytes(data / "(GameData).ea");
        counter = Bytes(data / "(EyeOfFate).ea");
        ASSERT_FALSE(progress.empty());
        ASSERT_FALSE(counter.empty());
    }
    void TearDown() override { fs::remove_all(data); }
    ProcessResult Run(const std::string& options, const std::string& script) const {
        return RunGame("--headless --data-dir " + data.string() + " --resources " + Shipped.string() + " " + options,
                       script);
    }

    fs::path data;
    std::string progress, counter;
};

} // namespace

TEST_F(SharedLevel, WinningOneLeavesTheCampaignRecordsByteForByte) {
    const LevelModel shipped = ShippedLevel("12");
    const std::string link = Levels::LevelLink::Encode(shipped).value();
    // The swipes are proved on the board decoded from the link, the same text the game receives.
    const Levels::LevelLink::Decoded decoded = Levels::LevelLink::Decode(link);
    ASSERT_TRUE(decoded.level) << decoded.error;
    const ProcessResult run =
        Run("--level " + link,
            "frames 200\nproof 30\npress StartGame\n" + SwipeLines(*decoded.level) +
                "frames 150\ndump state\npress ShareLevel\npress nextbutton\nframes 2\ndump state\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto states = States(run.out);
    ASSERT_EQ(states.size(), 2u) << run.out;
    EXPECT_EQ(states[0]["source"], "link");
    EXPECT_EQ(states[0]["panels"]["levelComplete"], true) << run.out;
    EXPECT_EQ(states[0]["swipes"], states[0]["par"]) << "won in the par's swipes";
    // dump() turns the number into text: a par of 7 expects "PAR 7".
    EXPECT_EQ(states[0]["labels"]["par"], "PAR " + states[0]["par"].dump());
    EXPECT_EQ(states[1]["scene"], "MHome") << "NEXT goes back to the menu";
    EXPECT_NE(run.err.find(link), std::string::npos) << "SHARE handed the board's link over";
    EXPECT_EQ(Bytes(data / "(GameData).ea"), progress);
    EXPECT_EQ(Bytes(data / "(EyeOfFate).ea"), counter);
}

TEST_F(SharedLevel, WinningTheCampaignsLevelChangesItsRecords) {
    const ProcessResult run = Run("--scene Game", "frames 30\npress StartGame\n" + SwipeLines(ShippedLevel("0")) +
                                                      "frames 150\ndump state\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto states = States(run.out);
    ASSERT_EQ(states.size(), 1u);
    // Winning level "0" moves the campaign from 0 to 1.
    EXPECT_EQ(states[0]["currentLevel"], 1);
    EXPECT_NE(Bytes(data / "(GameData).ea"), progress);
    EXPECT_NE(Bytes(data / "(EyeOfFate).ea"), counter);
}
