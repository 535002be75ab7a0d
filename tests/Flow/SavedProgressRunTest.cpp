// Saved progress across runs of the built game: the headless runner started twice (and a third
// time) with the same --data-dir and a script file; each run's `quit` (and the pause of
// `background`) writes the record, and the next run continues from it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Engine/JsonInstances.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string out, err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class SavedProgressRun : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("slidepaint-progress-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        dataDir = _folder / "data";
    }
    void TearDown() override { fs::remove_all(_folder); }

    GameRun Play(const std::string& script) {
        std::ofstream(_folder / "script.txt") << script;
        const std::string command = std::string(SLIDEPAINT_BINARY) + " --headless --data-dir '" + dataDir.string() +
                                    "' --script '" + (_folder / "script.txt").string() + "' > '" +
                                    (_folder / "out.txt").string() + "' 2> '" + (_folder / "err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(_folder / "out.txt"), ReadFile(_folder / "err.txt")};
    }
    static nlohmann::json State(const GameRun& run) {
        const auto start = run.out.find("{\"scene\"");
        if (start == std::string::npos) return {};
        return nlohmann::json::parse(run.out.substr(start, run.out.find('\n', start) - start));
    }

    fs::path dataDir;

private:
    fs::path _folder;
};

// A player seven levels in, as the game writes it in each format. The encrypted form was made
// with `openssl enc -aes-256-cbc -nopad` and the default cipher settings, framed by hand.
const std::string SevenJson = R"({"currentLevel":7,"targetLevel":7,"levelCircle":7,"unlockedLevel":7,)"
                              R"("repeatAmount":0,"isRequestRated":false,"isHaptic":false})";
const std::string SevenBase64 =
    "6ek2EoDY7uUJWY/8CYwiw1M++vPEeWiaBnGkVqFsXf8HhK69VE5lX36mQxFTDfFJlbCvUgrj2zQvYW9MrHa/W5ApUuZfCibm/BKcaUb0gbPt"
    "L1j+Uo8XLxk4151Ys74uICf0Ve2JvidPtBO24zbyTcfS6nerIhUyDcI2Vy1FMNI=";
std::string SevenEncrypted() {
    const unsigned char head[] = {0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0,    0,
                                  0,    0, 0, 0, 0, 0x06, 1,    0,    0,    0, 0xAC, 0x01};
    return std::string(reinterpret_cast<const char*>(head), sizeof head) + SevenBase64 + '\x0b';
}
bool ShippedAssetEncrypts() {
    const auto asset =
        nlohmann::json::parse(ReadFile(fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/Device.json"));
    return asset.value("encrypt", false);
}

} // namespace

TEST_F(SavedProgressRun, ASecondRunWithTheSameDataFolderContinues) {
    const fs::path save = dataDir / "(GameData).ea";
    const GameRun first = Play("frames 3\ndump state\nquit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json fresh = State(first);
    EXPECT_EQ(fresh["currentLevel"], 0);
    EXPECT_EQ(fresh["targetLevel"], 0);
    EXPECT_EQ(fresh["unlockedLevel"], 0);
    EXPECT_EQ(fresh["levelCircle"], 0);
    EXPECT_EQ(fresh["repeatAmount"], 0);
    EXPECT_EQ(fresh["isRequestRated"], false);
    EXPECT_EQ(fresh["isHaptic"], true);
    ASSERT_TRUE(fs::exists(save)) << "a fresh install writes its record";

    // Nothing the runner can drive yet wins a level, so the progress of a player seven levels
    // in is put in place as the game would have saved it.
    const std::string seven = ShippedAssetEncrypts() ? SevenEncrypted() : SevenJson;
    std::ofstream(save, std::ios::binary) << seven;
    const GameRun second = Play("dump state\nbackground 2\nframes 1\nquit\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const nlohmann::json continued = State(second);
    EXPECT_EQ(continued["currentLevel"], 7);
    EXPECT_EQ(continued["targetLevel"], 7);
    EXPECT_EQ(continued["unlockedLevel"], 7);
    EXPECT_EQ(continued["levelCircle"], 7);
    EXPECT_EQ(continued["isHaptic"], false);
    EXPECT_EQ(second.err.find("Can't deserialize"), std::string::npos) << second.err;
    EXPECT_EQ(ReadFile(save), seven) << "the pause and quit saves wrote the same record back, byte for byte";

    const GameRun third = Play("dump state\nquit\n");
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(State(third)["currentLevel"], 7);
    int stray = 0;
    for (const auto& entry : fs::directory_iterator(dataDir))
        stray += entry.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(stray, 0) << "no temporary file is left behind";
}
