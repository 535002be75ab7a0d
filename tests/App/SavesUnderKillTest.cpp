// Saves under kill: the game is started again and again on one data folder, winning levels and
// saving its records at every pause and at quit, and is killed with SIGKILL at random moments.
// After every kill each record file must be whole and readable, and hold either the record it
// held before that run or a newer one (progress only grows in this play); the next start must
// clear every temporary file a killed save left. SLIDEPAINT_KILLS sets the number of kills
// (`make stress KILLS=1000` runs the long form).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Engine/Json.h"
#include "Engine/Resources.h"
#include "Flow/GameData.h"
#include "RunProcess.h"
#include "Vorl/Cryptography.h"
#include "Vorl/Device.h"
#include "Vorl/File.h"
#include "Vorl/NrbfString.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Levels won per run: each is skipped through a watched video, saved at a pause, then left.
std::string PlayScript(int levels) {
    std::string script;
    for (int i = 0; i < levels; ++i)
        script += "frames 30\npress StartGame\nads video ready\nframes 2\npress SkipLevel\nads finish\nframes 150\n"
                  "background 0.1\npress nextbutton\n";
    return script + "quit\n";
}

class Game {
public:
    Game(fs::path folder) : _folder(std::move(folder)) {
        fs::create_directories(_folder / "data");
        std::ofstream(_folder / "play.txt") << PlayScript(6);
        std::ofstream(_folder / "start.txt") << "frames 1\nquit\n";
    }

    // Starts the game on the script; returns its process id.
    pid_t Start(const char* script) const {
        const std::string binary = SLIDEPAINT_BINARY, data = (_folder / "data").string(),
                          resources = (fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources").string(),
                          scriptPath = (_folder / script).string();
        std::vector<std::string> words{binary, "--headless",  "--scene", "Game",     "--data-dir",
                                       data,   "--resources", resources, "--script", scriptPath};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0 ? pid : -1;
    }
    // Runs the script to its end; the exit status, or -1 when the game did not exit.
    int Run(const char* script) const {
        const pid_t pid = Start(script);
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path Data() const { return _folder / "data"; }

private:
    fs::path _folder;
};

// The JSON a record file holds, or nothing with the reason: the file is an MS-NRBF stream of
// the Base64 of the encrypted JSON (the shipped device settings encrypt).
std::optional<std::string> RecordJson(const fs::path& file, std::string& why) {
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stream)), {});
    std::string base64;
    if (!Vorl::NrbfString::Read(bytes, base64, why)) return std::nullopt;
    std::optional<std::string> json = Vorl::Cryptography::Decrypt(base64, &why);
    if (!json) return std::nullopt;
    if (Engine::Json::Result parsed = Engine::Json::Parse(*json); !parsed) {
        why = parsed.Error();
        return std::nullopt;
    }
    return json;
}

bool IsRecordFile(const fs::path& file) {
    return file.filename().string().starts_with("(") && file.extension() == ".ea";
}
bool IsTemporary(const fs::path& file) { return file.filename().string().find(".tmp") != std::string::npos; }

class SavesUnderKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources");
        Vorl::Device::Unload();
        folder = fs::temp_directory_path() / ("slidepaint-kill-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override {
        Vorl::Device::Unload();
        Engine::Resources::SetRoot(_previousRoot);
        fs::remove_all(folder);
    }

    // Checks every record against the one before the run; remembers the new ones.
    void CheckRecords(const fs::path& data, const std::string& when) {
        for (const auto& [name, before] : records)
            EXPECT_TRUE(fs::exists(data / name)) << when << ": the record " << name << " is gone";
        for (const auto& entry : fs::directory_iterator(data)) {
            if (!IsRecordFile(entry.path())) continue;
            const std::string name = entry.path().filename().string();
            std::string why;
            const std::optional<std::string> json = RecordJson(entry.path(), why);
            if (!json) {
                ADD_FAILURE() << when << ": the record " << name << " cannot be read: " << why;
                continue;
            }
            if (name == Vorl::File::FileName<GameData>()) {
                GameData progress;
                ASSERT_TRUE(Engine::Json::Read(*json, progress)) << when << ": " << *json;
                EXPECT_GE(progress.currentLevel, level) << when << ": the progress went back: " << *json;
                level = progress.currentLevel;
            }
            records[name] = *json;
        }
        if (const fs::path prefs = data / "prefs.json"; fs::exists(prefs)) {
            std::ifstream stream(prefs);
            EXPECT_FALSE(nlohmann::json::parse(stream, nullptr, false).is_discarded())
                << when << ": prefs.json cannot be read";
        }
    }

    fs::path folder;
    std::map<std::string, std::string> records; // file name -> the JSON it held last
    int level = 0;                              // the saved current level, last seen

private:
    fs::path _previousRoot;
};

} // namespace

TEST_F(SavesUnderKillTest, EveryRecordIsWholeAndOldOrNewAfterEveryKill) {
    const char* asked = std::getenv("SLIDEPAINT_KILLS");
    const int kills = asked ? std::max(1, std::atoi(asked)) : 25;
    const Game game(folder);

    // One whole run first: it must end on its own, and gives the span in which the kills fall.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(game.Run("play.txt"), 0);
    const auto span = std::chrono::steady_clock::now() - started;
    CheckRecords(game.Data(), "after a whole run");
    ASSERT_GE(level, 6) << "the play script wins six levels a run";
    ASSERT_FALSE(records.empty());

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("kill moments seeded with " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(span).count());
    int killedMidRun = 0;
    for (int kill = 1; kill <= kills && !HasFailure(); ++kill) {
        const std::string when = "kill " + std::to_string(kill) + " of " + std::to_string(kills);
        const pid_t pid = game.Start("play.txt");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        killedMidRun += WIFSIGNALED(status);
        CheckRecords(game.Data(), when);

        // The next start clears what a killed save left, and keeps the records readable.
        ASSERT_EQ(game.Run("start.txt"), 0) << when;
        for (const auto& entry : fs::directory_iterator(game.Data()))
            EXPECT_FALSE(IsTemporary(entry.path()) && entry.path().filename().string().starts_with("("))
                << when << ": a temporary file is left after the next start: " << entry.path().filename();
        CheckRecords(game.Data(), when + ", then a clean start");
    }
    std::printf("%d of %d kills landed while the game ran (a whole run takes %.0f ms)\n", killedMidRun, kills,
                std::chrono::duration<double, std::milli>(span).count());
    EXPECT_GT(killedMidRun, 0) << "no kill landed while the game was running";
}
