// Saves under kill: the game is started again and again on one data folder, winning levels and
// saving its records at every pause and at quit, and is killed with SIGKILL at random moments.
// After every kill each record file must be whole and readable, and hold either the record it
// held before that run or a newer one (progress only grows in this play); the next start must
// clear every temporary file a killed save left. SLIDEPAINT_KILLS sets the number of kills
// (`make stress KILLS=1000` runs the long form). Also here: a kill the moment a win shows keeps
// that win, and a second copy of the game on the same data folder does not play over the first.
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

#include "Engine/Json.h"
#include "Engine/JsonInstances.h"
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

namespace {

// A game whose script arrives through a pipe, so that the test can act between two lines: it
// sends lines and reads the output up to the next `dump state` line.
class PipedGame {
public:
    explicit PipedGame(const fs::path& data) {
        int toGame[2], fromGame[2];
        if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(toGame[0], 0), ::dup2(fromGame[1], 1);
            ::close(toGame[1]), ::close(fromGame[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 2);
            const std::string resources = (fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources").string();
            ::execl(SLIDEPAINT_BINARY, SLIDEPAINT_BINARY, "--headless", "--scene", "Game", "--data-dir", data.c_str(),
                    "--resources", resources.c_str(), static_cast<char*>(nullptr));
            ::_exit(98);
        }
        ::close(toGame[0]), ::close(fromGame[1]);
        _in = toGame[1];
        _out = fromGame[0];
    }
    ~PipedGame() {
        if (_in >= 0) ::close(_in);
        if (_out >= 0) ::close(_out);
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    // Sends the lines and a `dump state`; the state, or null when the game ended first.
    nlohmann::json State(const std::string& lines) {
        const std::string text = lines + "dump state\n";
        if (::write(_in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return nullptr;
        for (;;) {
            for (size_t end; (end = _pending.find('\n')) != std::string::npos;) {
                const std::string line = _pending.substr(0, end);
                _pending.erase(0, end + 1);
                if (line.starts_with("{\"scene\"")) return nlohmann::json::parse(line, nullptr, false);
            }
            char buffer[65536];
            const ssize_t got = ::read(_out, buffer, sizeof buffer);
            if (got <= 0) return nullptr;
            _pending.append(buffer, static_cast<size_t>(got));
        }
    }
    // Kills the game at once (no quit, no save); true when it was still running.
    bool Kill() {
        ::kill(_pid, SIGKILL);
        int status = 0;
        const bool killed = ::waitpid(_pid, &status, 0) == _pid && WIFSIGNALED(status);
        _pid = -1;
        return killed;
    }
    // Ends the script with `quit`; the exit status.
    int Quit() {
        const std::string text = "quit\n";
        [[maybe_unused]] const ssize_t sent = ::write(_in, text.data(), text.size());
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    int _in = -1, _out = -1;
    std::string _pending;
};

// One win through a watched video: the level-complete panel is up when the state is read.
const std::string WinLines = "frames 30\npress StartGame\nads video ready\nframes 2\npress SkipLevel\nads finish\n"
                             "frames 150\n";

} // namespace

// Killed the moment the third win shows, with no pause or quit in between: all three wins and
// the win counter are there at the next start.
TEST_F(SavesUnderKillTest, AWinThatShowsIsSavedBeforeAnyKill) {
    const Game game(folder);
    {
        PipedGame play(game.Data());
        for (int win = 1; win <= 3; ++win) {
            const nlohmann::json state = play.State(win == 1 ? WinLines : "press nextbutton\n" + WinLines);
            ASSERT_TRUE(state.is_object()) << "win " << win;
            ASSERT_EQ(state["panels"]["levelComplete"], true) << "win " << win;
            ASSERT_EQ(state["currentLevel"], win);
        }
        ASSERT_TRUE(play.Kill());
    }
    std::string why;
    const std::optional<std::string> progress = RecordJson(game.Data() / Vorl::File::FileName<GameData>(), why);
    ASSERT_TRUE(progress) << why;
    GameData saved;
    ASSERT_TRUE(Engine::Json::Read(*progress, saved));
    EXPECT_EQ(saved.currentLevel, 3) << *progress;
    EXPECT_EQ(RecordJson(game.Data() / "(EyeOfFate).ea", why), R"({"eyeOfFate":3})") << "the counter in step";
    PipedGame next(game.Data());
    EXPECT_EQ(next.State("frames 1\n")["currentLevel"], 3);
}

// A second copy on a data folder in use says so and exits without touching it; the first plays
// and saves on; once it has quit, the folder is free again.
TEST_F(SavesUnderKillTest, ASecondCopyOnTheSameDataFolderSaysSoAndExits) {
    const Game game(folder);
    PipedGame first(game.Data());
    ASSERT_EQ(first.State("frames 1\n")["currentLevel"], 0);
    std::ofstream(game.Data() / "(GameData).ea.tmp-InFlight") << "a save the first copy is writing";

    const ProcessResult second = RunGame("--headless --scene Game --data-dir " + game.Data().string() +
                                             " --resources " + SLIDEPAINT_SOURCE_DIR + "/Assets/Resources",
                                         "frames 1\ndump state\nquit\n");
    EXPECT_EQ(second.status, 3);
    EXPECT_TRUE(second.out.empty()) << "the second copy played: " << second.out.substr(0, 500);
    EXPECT_NE(second.err.find("The game is already running on the data folder " + game.Data().string()),
              std::string::npos)
        << second.err;
    EXPECT_TRUE(fs::exists(game.Data() / "(GameData).ea.tmp-InFlight")) << "the first copy's save was cleared away";
    fs::remove(game.Data() / "(GameData).ea.tmp-InFlight");

    EXPECT_EQ(first.State(WinLines)["currentLevel"], 1);
    EXPECT_EQ(first.Quit(), 0);
    const ProcessResult after = RunGame("--headless --scene Game --data-dir " + game.Data().string() + " --resources " +
                                            SLIDEPAINT_SOURCE_DIR + "/Assets/Resources",
                                        "frames 1\ndump state\nquit\n");
    EXPECT_EQ(after.status, 0) << after.err.substr(0, 1000);
    EXPECT_NE(after.out.find("\"currentLevel\":1,"), std::string::npos) << after.out.substr(0, 500);
}
