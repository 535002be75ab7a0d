// Every kind of malformed input the game can meet, played by the real game binary (headless):
// level files, each settings asset, the preference file, saved records, the data folder, and the
// command line and script. Each row names the input, what the player sees, the line the log
// shows, and checks that nothing saved was lost.
//
// A run starts from a sandbox: the shipped resources (linked file by file, so a row can replace
// one), a data folder holding saved progress at level 7 plus one other saved record, and HOME
// inside the sandbox, so nothing can reach the real data folder. Progress is written with the
// shipped device settings (encrypted), as the game writes it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Board/LevelFile.h"
#include "Engine/JsonInstances.h"
#include "Engine/Resources.h"
#include "Levels/LevelLink.h"
#include "Vorl/Cryptography.h"
#include "Vorl/Device.h"
#include "Vorl/NrbfString.h"

namespace fs = std::filesystem;

namespace {

// The path comes from the build, so the tests find the assets whatever folder they are started in.
// Sandboxes only link to these files; nothing here may write through such a link.
const fs::path ShippedResources = fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets" / "Resources";
// The rows find the saves by these names, so they must equal the names the game gives its files
// under the shipped device settings.
const std::string ProgressFile = "(GameData).ea";
const std::string CounterFile = "(EyeOfFate).ea"; // the other saved record of every run
const std::string EndlessFile = "(EndlessRecord).ea";
// ProgressKept looks for the first two members as one piece of text, so their order here and in
// what the game writes matters.
const std::string SavedProgress = R"({"currentLevel":7,"targetLevel":7,"levelCircle":1,"unlockedLevel":7,)"
                                  R"("repeatAmount":0,"isRequestRated":false,"isHaptic":false})";
// CounterKept compares the whole decoded text with this, so spacing and member order count too.
const std::string SavedCounter = R"({"eyeOfFate":3})";
// One frame after the board of level 7 (or its stand-in) is built; the prompt is up by then.
const std::string PlayScript = "scene Game\nframes 40\ndump state\ndump board\nquit\n";
// The start scene hands over to the menu; its ENDLESS, until the run's board is built and its prompt is up.
const std::string EndlessScript = "frames 150\npress StartEndless\nframes 90\ndump state\ndump board\nquit\n";

// Binary mode brings the bytes back unchanged. A file that cannot be opened reads as empty text,
// so a check that expects empty content also has to ask whether the file exists.
std::string ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}
// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes have left its buffer before a game process is started.
void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The shipped device settings, as the game reads them, for writing and reading saves here.
class ShippedDevice {
public:
    // Points this process at the shipped resources for as long as the object lives. Unload comes
    // after the change of root, so that settings read from an earlier root are not used for
    // encoding. Encode and Decode are static but count on such an object being alive.
    ShippedDevice() {
        _previous = Engine::Resources::Root();
        Engine::Resources::SetRoot(ShippedResources);
        Vorl::Device::Unload();
    }
    // Unloads before the old root returns, so the shipped settings do not linger for code that
    // runs under the other root.
    ~ShippedDevice() {
        Vorl::Device::Unload();
        Engine::Resources::SetRoot(_previous);
    }
    // Two layers: the JSON is encrypted to Base64 text, and that text is wrapped as a string
    // record. Decode takes them off in the opposite order.
    static std::string Encode(const std::string& json) {
        return Vorl::NrbfString::Write(Vorl::Cryptography::Encrypt(json).value());
    }
    // The JSON of a saved file, or nothing when it does not decode.
    static std::optional<std::string> Decode(const std::string& bytes) {
        // Damage to the outer record ends here with no value; damage inside the cipher text is
        // left for Decrypt to report.
        std::string base64, error;
        if (!Vorl::NrbfString::Read(bytes, base64, error)) return std::nullopt;
        return Vorl::Cryptography::Decrypt(base64);
    }

private:
    // The root that was set before this object, put back by the destructor.
    fs::path _previous;
};

// What one game process left behind: its exit status and all it wrote to the two output streams.
// The methods read the dumps back out of the standard output.
struct GameRun {
    // Stays -1 when the pipes could not be made and no process was started, a value that no row
    // expects.
    int status = -1;
    std::string out, err;
    // The last `dump state` line, parsed (null when there is none).
    nlohmann::json State() const {
        // Stays null when no line qualifies, so a comparison such as State()["levelId"] == 7 is
        // then simply false.
        nlohmann::json last;
        // Walks the text from newline to newline, so a last line without its newline is not looked
        // at. A state line is known by its first two characters, {" and is parsed with exceptions
        // off: a broken one gives a discarded value, not a thrown error.
        size_t at = 0;
        for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
            if (out.compare(at, 2, "{\"") == 0) last = nlohmann::json::parse(out.substr(at, end - at), nullptr, false);
        return last;
    }
    // Every `dump state` line, parsed, in order.
    std::vector<nlohmann::json> States() const {
        // The same walk as in State, but every line is kept, for scripts that dump in one scene
        // and then in another.
        std::vector<nlohmann::json> states;
        size_t at = 0;
        for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
            if (out.compare(at, 2, "{\"") == 0)
                states.push_back(nlohmann::json::parse(out.substr(at, end - at), nullptr, false));
        return states;
    }
    // The rows of the last `dump board`, top first.
    std::vector<std::string> Board() const {
        // current gathers the rows of the board being read and rows holds the last finished one.
        // The lines "....", "P...", "share=x" give the rows "...." and "P...".
        std::vector<std::string> rows, current;
        size_t at = 0;
        for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = out.substr(at, end - at);
            // A board counts only once the share line that follows it has come, so a dump that
            // breaks off halfway is not taken for a board.
            if (line.starts_with("share=")) {
                rows = current;
                current.clear();
            } else if (!line.empty() && line.find_first_not_of("#o.XEP") == std::string::npos) {
                // A row consists of nothing but these cell characters. The test for an empty line
                // comes first because an empty line would pass the character test.
                current.push_back(line);
            } else {
                // Other output breaks the run of rows, so a stray line that happens to look like a
                // row is not joined to a later board.
                current.clear();
            }
        }
        return rows;
    }
};

// How the game process is started for a row.
struct Launch {
    // Rows fill this struct by position: {{}, true, false, true} means no extra arguments, folders
    // added, same user, no room on disk. A member put in the middle would shift the meaning of
    // those lists.
    std::vector<std::string> arguments; // after --headless; the data folder and resources are added
    bool addFolders = true;
    bool asOrdinaryUser = false; // drop root, so that permission bits count
    bool noRoomOnDisk = false;   // every write beyond 0 bytes fails, as on a full disk
    bool fileSizeLimit = false;  // the same limit, with SIGXFSZ left as a shell leaves it (it kills)
};

// One private folder tree for one row: the resources, the data folder and HOME. Its constructor
// needs a live ShippedDevice, since it encodes the starting saves. A row's prepare step then
// damages the tree, Play runs the game on it, and the row's checks read what is left.
class Sandbox {
public:
    Sandbox() {
        // The process number keeps test programs running at the same time apart, and the counter
        // keeps the sandboxes of one program apart.
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("slidepaint-badinput-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // A process number can come round again, so a tree left by an earlier run under the same
        // name is cleared first.
        fs::remove_all(root);
        resources = root / "resources";
        data = root / "data";
        home = root / "home";
        // Levels is a real folder filled with links, not one link to the shipped folder. Otherwise
        // replacing Levels/7.txt would change the source tree.
        fs::create_directories(resources / "Levels");
        fs::create_directories(data);
        fs::create_directories(home);
        // The Levels entry is passed over here because that folder already exists; its files are
        // linked one by one in the next loop.
        for (const auto& entry : fs::directory_iterator(ShippedResources))
            if (entry.path().filename() != "Levels")
                fs::create_symlink(entry.path(), resources / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(ShippedResources / "Levels"))
            fs::create_symlink(entry.path(), resources / "Levels" / entry.path().filename());
        // These three files are the state most rows expect to find again: level 7, counter 3,
        // colour mode 2. A row that needs something else overwrites or removes them in its prepare
        // step.
        WriteFile(data / ProgressFile, ShippedDevice::Encode(SavedProgress));
        WriteFile(data / CounterFile, ShippedDevice::Encode(SavedCounter));
        WriteFile(data / "prefs.json", R"({"color_mode":2})");
    }
    ~Sandbox() {
        // The overloads that take an error code are used because an exception must not leave a
        // destructor.
        std::error_code ignored;
        // One row takes the write permission off the data folder, and without it an ordinary user
        // could not delete the files inside. Removing the tree then removes links, not the shipped
        // files they lead to.
        fs::permissions(data, fs::perms::all, ignored);
        fs::remove_all(root, ignored);
    }

    // Replaces one resource (a settings asset "GameConfig.json", a level "Levels/7.txt") with
    // the text, or removes it when there is none.
    void Resource(const std::string& name, const std::optional<std::string>& text) const {
        // Removing first matters: the entry is a link, and writing to it directly would overwrite
        // the shipped asset behind it.
        fs::remove(resources / name);
        if (text) WriteFile(resources / name, *text);
    }
    // The shipped game settings with one member of "data" replaced by the given JSON text.
    void GameConfigWith(const std::string& member, const std::string& value) const {
        // Starts from the shipped file each time, and ordered_json keeps the member order, so the
        // result differs from the shipped settings in one member only.
        nlohmann::ordered_json config = nlohmann::ordered_json::parse(ReadFile(ShippedResources / "GameConfig.json"));
        // The value is parsed as JSON, so a caller that wants a string must include its quotes:
        // "many" with quotes is a string, -5 is a number.
        config["data"][member] = nlohmann::ordered_json::parse(value);
        Resource("GameConfig.json", config.dump());
    }

    // Runs the game once to its end and collects its output. The script is given as standard input
    // from a file, so the game meets the end of input after the last line. Returns only after both
    // output streams have closed and the child has been waited for.
    GameRun Play(const std::string& script, const Launch& launch = {}) const {
        WriteFile(root / "script.txt", script);
        std::vector<std::string> arguments{SLIDEPAINT_BINARY, "--headless"};
        if (launch.addFolders)
            arguments.insert(arguments.end(), {"--data-dir", data.string(), "--resources", resources.string()});
        // Extra arguments come after the folders, so a row can repeat an option that was already
        // given.
        arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
        // Output goes through pipes: a file size limit (the full disk) does not apply to them.
        int out[2], err[2];
        // Without pipes there is no run; the default GameRun with status -1 then fails the row's
        // status check.
        if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
        // From here the child changes only itself: its streams, environment, signals, limits and
        // user are set before execv, and the game inherits them.
        const pid_t child = ::fork();
        if (child == 0) {
            // Opened before the size limit and the change of user below, so neither can get in the
            // way of the script.
            const int in = ::open((root / "script.txt").c_str(), O_RDONLY);
            ::dup2(in, 0), ::dup2(out[1], 1), ::dup2(err[1], 2);
            ::close(out[0]), ::close(err[0]), ::close(out[1]), ::close(err[1]);
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_DATA_HOME");
            // An ignored signal stays ignored across execv, so the game itself does not need to do
            // anything for this row to work.
            if (launch.noRoomOnDisk) ::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
            // Set explicitly because an ignored signal would be inherited from whoever started the
            // tests, and the row would then no longer try the case where the signal kills.
            if (launch.fileSizeLimit) ::signal(SIGXFSZ, SIG_DFL);
            if (launch.noRoomOnDisk || launch.fileSizeLimit) {
                // Both the soft and the hard limit are 0, so not even one byte can be added to a
                // regular file. Like the signal settings, the limit lives on across execv.
                const rlimit none{0, 0};
                ::setrlimit(RLIMIT_FSIZE, &none);
            }
            // Groups go first, then the group id, then the user id: once the user id is given up,
            // the process may no longer change its groups. Exit code 99 tells the test that the
            // switch was refused. When the tests already run as an ordinary user the whole
            // condition is false and nothing is switched.
            if (launch.asOrdinaryUser && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(99);
            // execv wants a list of writable character pointers closed by a null. The pointers
            // lead into this child's copy of arguments, which must not change between here and the
            // call.
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(98);
        }
        ::close(out[1]), ::close(err[1]);
        // Both streams are read side by side. Reading one to its end first could lock up: the game
        // would block on the other pipe once it was full, while this process waited for it. The
        // write ends are closed above because the end of a stream is reported only when no writer
        // is left.
        GameRun run;
        pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        std::string* into[2] = {&run.out, &run.err};
        // Counts the streams that have not ended yet; the loop is over when both have.
        for (int open = 2; open > 0;) {
            if (::poll(streams, 2, -1) < 0) break;
            for (int i = 0; i < 2; ++i) {
                // A closed pipe with nothing left to read reports POLLHUP without POLLIN, so both
                // are accepted; otherwise the end of a stream would be missed and the loop would
                // spin.
                if (streams[i].fd < 0 || !(streams[i].revents & (POLLIN | POLLHUP))) continue;
                char buffer[65536];
                const ssize_t got = ::read(streams[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    into[i]->append(buffer, static_cast<size_t>(got));
                } else {
                    ::close(streams[i].fd);
                    // poll skips entries with a negative descriptor, so a finished stream stays in
                    // the array without being reported again.
                    streams[i].fd = -1;
                    --open;
                }
            }
        }
        // Waiting after the streams are drained means the child cannot be stuck on a full pipe,
        // and it leaves no finished process behind.
        int raw = 0;
        ::waitpid(child, &raw, 0);
        // Follows the shell's convention: a normal exit gives its code, and a death by signal
        // gives 128 plus the signal number, so SIGKILL (9) gives 137. A crash therefore cannot
        // pass for an expected status of 0 or 2.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return run;
    }

    // The saved progress and counter: what the files decode to now.
    std::optional<std::string> Saved(const std::string& file) const {
        // Decodes in this process, under the shipped settings. A save can thus still be checked
        // when the row has damaged the sandbox's own Device.json.
        return ShippedDevice::Decode(ReadFile(data / file));
    }
    // Notes the bytes of every saved file; BytesKept then says whether each is still the same
    // (the endless run's record aside).
    void KeepBytes() {
        // Must be the last act of a prepare step: the bytes noted here are those the game will
        // find, including any damage done just before.
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename() != EndlessFile) kept[entry.path().filename()] = ReadFile(entry.path());
    }
    // Looks only at the files noted earlier, so a new file goes unnoticed here. With nothing noted
    // the answer is false, which makes a row that forgot KeepBytes fail rather than pass without a
    // check.
    bool BytesKept() const {
        for (const auto& [name, bytes] : kept)
            if (ReadFile(data / name) != bytes) return false;
        return !kept.empty();
    }
    // File name to content, as noted by KeepBytes; empty until it is called.
    std::map<fs::path, std::string> kept;

    // home lies beside data, so a row can tell whether a run wrote to a default folder under HOME
    // in place of the one it was given.
    fs::path root, resources, data, home;
};

// What a row expects.
struct Expect {
    // Most input is answered while the game goes on, hence 0; refused command lines and bad script
    // lines are expected to give 2.
    int status = 0;
    // Only text for the failure message; changing it does not change what is checked.
    std::string seen;    // what the player sees, checked by `sees`
    std::string logLine; // a part of one line of standard error ("" for none expected)
    // Called for every row without a test for emptiness, as is kept, so both have to be set;
    // calling an empty std::function throws.
    std::function<bool(const GameRun&)> sees;
    // What was saved before the run and must still be there afterwards (by default, the progress
    // at level 7 and the counter at 3, both in their files).
    std::function<bool(const Sandbox&)> kept;
};

// One case of the first test. prepare changes the fresh sandbox, the script is played with the
// launch options, and expect is compared with the outcome. Rows are written as positional lists,
// so the member order is part of every one of them.
struct Row {
    std::string input;
    // May be left empty when the launch options or the script alone make the case.
    std::function<void(Sandbox&)> prepare;
    std::string script;
    Launch launch;
    Expect expect;
};

// The progress is matched by a fragment, so a save that the game has written again with other
// values in the later members still counts as kept. The counter has to match in full.
bool ProgressKept(const Sandbox& box) {
    const auto progress = box.Saved(ProgressFile);
    return progress && progress->find(R"("currentLevel":7,"targetLevel":7)") != std::string::npos &&
           box.Saved(CounterFile) == SavedCounter;
}
// A file that does not decode gives no value, and no value is unequal to any text, so damage
// counts as a loss here.
bool CounterKept(const Sandbox& box) { return box.Saved(CounterFile) == SavedCounter; }

// The player sees the board of level 0 (5 x 7 cells, the piece at the bottom left) under the
// saved level's number, and the start prompt.
bool LevelZerosBoard(const GameRun& run) {
    // Rows run from the top down, so the piece at x = 0, y = 0 is the first character of the last
    // row, board[6]. The size test comes first to keep both indices in range.
    const std::vector<std::string> board = run.Board();
    return board.size() == 7 && board[0] == "....." && board[6] == "P...." && run.State()["levelId"] == 7 &&
           run.State()["panels"]["startPrompt"] == true;
}
// The player sees level 7's own board and the start prompt.
bool LevelSevensBoard(const GameRun& run) {
    const std::vector<std::string> board = run.Board();
    return board.size() > 1 && board != std::vector<std::string>(7, ".....") && run.State()["levelId"] == 7 &&
           run.State()["panels"]["startPrompt"] == true && run.State()["currentLevel"] == 7;
}
// The player sees a board of the endless run: its first, proven, with the start prompt.
bool EndlessBoardShown(const GameRun& run) {
    const nlohmann::json state = run.State();
    // Step 0 tells a new run from a resumed one: a game that went on from a damaged record at step
    // 3 would fail here.
    return state["scene"] == "Game" && state["source"] == "endless" && state["step"] == 0 && state["proven"] == true &&
           state["panels"]["startPrompt"] == true && run.Board().size() > 1;
}
// The game's line of news says, while the board is up, that the saved progress could not be read.
bool SavedProgressNewsShown(const GameRun& run) {
    // The news counts in whichever dump it appears. The test for the member comes first because a
    // const JSON object must not be indexed by a name it does not have.
    for (const nlohmann::json& state : run.States())
        if (state.contains("screenshotNotice") &&
            state["screenshotNotice"] == "Your saved progress could not be read; a copy was kept.")
            return true;
    return false;
}
// Compares the progress number, not the shape of the board, so it fits any level; it asks only
// that some board was dumped.
bool PlaysFromLevel(const GameRun& run, int level) {
    return run.State()["scene"] == "Game" && run.State()["currentLevel"] == level && !run.Board().empty();
}

// A sound level of 5 x 7 cells with the piece at (0, 0), to which a row adds its one flaw. The
// extra members come last on purpose: a row that passes its own Dimensions repeats the name, and
// relies on the later value winning over 5 x 7.
std::string LevelWith(const std::string& members) {
    return R"({"Dimensions":{"x":5,"y":7},"CameraModel":{"Position":{"x":2,"y":-7.2,"z":-33.5},"Size":20.6},)"
           R"("PlayerModel":{"Position":{"x":0,"y":0,"z":-1}})" +
           (members.empty() ? "" : "," + members) + "}";
}
// Only the opening of a wall: the caller goes on with the position's value and the scale, and
// closes the brace.
const std::string Wall = R"({"Rotation":{"x":0,"y":0,"z":0},"Position":)";

// Builds the table for the first test. Saves and links are encoded while the table is made, so a
// ShippedDevice must already be alive. What a prepare step needs later is captured by value,
// because it runs after this function has returned.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    // Makes the prepare step that replaces level 7, the level the saved progress points at; no
    // text at all means the file is removed.
    const auto level7 = [](std::optional<std::string> text) {
        return [text](Sandbox& box) { box.Resource("Levels/7.txt", text); };
    };
    const Expect levelZero{0, "level 0's board under level 8's label", "", LevelZerosBoard, ProgressKept};
    // why is the beginning of the reason in the log, so it can stop before wording that depends on
    // the parser.
    auto refused = [&](const char* input, std::optional<std::string> text, const char* why) {
        Expect expect = levelZero;
        expect.logLine = std::string("Level 7 cannot be played (") + why;
        rows.push_back({input, level7(std::move(text)), PlayScript, {}, expect});
    };

    // --- Level files ---------------------------------------------------------------------------
    refused("level file cut short", R"({"Dimensions":{"x":5,)", "unreadable: parse error");
    refused("level file that is not JSON", "level seven", "unreadable: parse error");
    // The brackets are never closed either, so the expected reason also shows that the depth is
    // noticed before the end of the text.
    refused("level file nested too deep", std::string(100000, '['), "unreadable: the text nests");
    refused("level file missing", std::nullopt, "no file Levels/7");
    // The added 0 x 0 replaces the 5 x 7 that LevelWith wrote before it.
    refused("level with sides 0 x 0", LevelWith(R"("Dimensions":{"x":0,"y":0})"), "Dimensions 0 x 0");
    refused("level with a negative side", LevelWith(R"("Dimensions":{"x":-3,"y":5})"), "Dimensions -3 x 5");
    refused("level with huge sides", LevelWith(R"("Dimensions":{"x":100000,"y":100000})"),
            "Dimensions 100000 x 100000 are outside 1 to 128");
    // The board's columns run from 0 to 4, so x = 9 is outside, while y = 3 is a valid row.
    refused("level with an enemy off the board",
            LevelWith(R"("EnemyModels":[{"StartPosition":{"x":9,"y":3,"z":0},"Scale":{"x":1,"y":1,"z":1}}])"),
            "EnemyModels[0] starts at (9, 3, 0), which is not on the board");
    // 1e30 is far beyond what an int can hold, so it must be refused before it is used as a cell.
    // The expected text stops before the number, whose printed form is left open.
    refused("level with an enemy at 1e30", LevelWith(R"("EnemyModels":[{"StartPosition":{"x":1e30,"y":3,"z":0}}])"),
            "EnemyModels[0] starts at");
    // The wall covers exactly the cell (0, 0) where LevelWith puts the piece. The z values 0 and
    // -1 differ, so the overlap has to be judged by x and y.
    refused("level with the piece on a wall",
            LevelWith(R"("WallModels":[)" + Wall + R"({"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1}}])"),
            "the piece starts at (0, 0, -1), which is not a cell of the board");
    // Walls off the board are still played, however far or large: physics keeps them apart.
    const auto ownBoard = [](const GameRun& run) {
        return run.Board() == std::vector<std::string>{"....", "....", "P..."} && run.State()["levelId"] == 7;
    };
    // The text passed in is the wall's position and scale; the closing characters added after it
    // end the wall, the list and the level.
    const auto smallWith = [](const std::string& wall) {
        return R"({"Dimensions":{"x":4,"y":3},"CameraModel":{"Position":{"x":1.5,"y":-4,"z":-25},"Size":20.6},)"
               R"("PlayerModel":{"Position":{"x":0,"y":0,"z":-1}},"WallModels":[)" +
               Wall + wall + "}]}";
    };
    // Three ways for a wall to miss the board: just outside, at a coordinate no int can hold, and
    // with a size of a million. The board has to come out the same for each.
    const char* farWalls[][2] = {
        {"level with a wall off the board", R"({"x":20,"y":3,"z":0},"Scale":{"x":3,"y":1,"z":1})"},
        {"level with a wall at x = 1e30", R"({"x":1e30,"y":3,"z":0},"Scale":{"x":1,"y":1,"z":1})"},
        {"level with a wall a million cells wide", R"({"x":2,"y":600000,"z":0},"Scale":{"x":1e6,"y":1e6,"z":1})"},
    };
    for (const auto& wall : farWalls)
        rows.push_back({wall[0],
                        level7(smallWith(wall[1])),
                        PlayScript,
                        {},
                        {0, "level 7's own 4 x 3 board", "", ownBoard, ProgressKept}});

    // --- Level links (--level) ------------------------------------------------------------------
    // The start screen gives way to the menu with the refusal as its notice; the log has the same
    // line as a warning; the script goes on into the campaign at level 7 as saved, and every
    // saved file keeps its bytes.
    const auto bytesKept = [](const Sandbox& box) {
        // Compares with a fresh encoding of the same text, which works because encoding the same
        // JSON under the same settings gives the same bytes.
        return ReadFile(box.data / ProgressFile) == ShippedDevice::Encode(SavedProgress) &&
               ReadFile(box.data / CounterFile) == ShippedDevice::Encode(SavedCounter) &&
               ReadFile(box.data / "prefs.json") == R"({"color_mode":2})";
    };
    // A bad link must cost nothing but the link. The first dump is taken on the menu and the
    // second after the script has gone on into the game, so one row checks both the notice and the
    // unharmed campaign.
    auto badLink = [&](const char* input, std::string text, std::string refusal) {
        // The refusal may be just the start of the full message: the log is searched for this text
        // and the notice only has to begin with it.
        const std::string line = "This level link cannot be opened: " + refusal;
        rows.push_back({input,
                        {},
                        "frames 200\ndump state\nscene Game\nframes 40\ndump state\ndump board\nquit\n",
                        {{"--level", std::move(text)}},
                        {0, "the menu with the refusal, then level 7 as saved", "[warn] " + line,
                         [line](const GameRun& run) {
                             // The count is tested first so that states[0] exists, and the notice
                             // must be a string before it is read as one. By the second dump the
                             // notice has to be gone.
                             const std::vector<nlohmann::json> states = run.States();
                             return states.size() == 2 && states[0]["scene"] == "MHome" &&
                                    states[0]["notice"].is_string() &&
                                    states[0]["notice"].get<std::string>().starts_with(line) &&
                                    states[0]["source"] == "campaign" && LevelSevensBoard(run) &&
                                    run.State()["source"] == "campaign" && run.State()["notice"].is_null();
                         },
                         bytesKept}});
    };
    using Levels::LevelLink::Contents;
    using Levels::LevelLink::Write;
    // A sound board of 5 x 7 with the piece at (0, 0) and no walls or enemies, so each row's
    // change is the only thing wrong with it.
    const Contents plain{5, 7, {0, 0}, false, {}, {}, {}};
    // Changes a copy, so the rows do not affect each other, and turns the result into link text
    // even though it describes a board that cannot be played.
    auto with = [&](auto change) {
        Contents contents = plain;
        change(contents);
        return Write(contents);
    };
    // The shipped resources are the root while the rows are made (ShippedDevice).
    const std::string level5 = Levels::LevelLink::Encode(LevelFile::Read("5").level.value()).value();
    std::string randomBytes(300, ' ');
    // The seed is fixed and mt19937 gives the same sequence everywhere, so a failure with these
    // bytes can be repeated.
    std::mt19937 noise(20);
    // The remainder is 0 to 254, so the bytes run from 1 to 255. A zero byte is left out because a
    // command-line argument ends at the first one.
    for (char& byte : randomBytes) byte = static_cast<char>(1 + noise() % 255);
    badLink("a link cut in half", level5.substr(0, level5.size() / 2), "the link is cut short");
    // Only the first character is exchanged; the row expects the version to be judged from it
    // before the rest is read.
    badLink("a link of an unknown version", "C" + level5.substr(1), "this link is from a newer version of the game");
    // 5000 characters are over the limit of 4096, and the length is the expected complaint
    // although the text is no sound link in other ways either.
    badLink("a link over 4 KB", std::string(5000, 'B'), "the link is too long: 5000 characters, at most 4096");
    badLink("a link with sides 0 x 7", with([](Contents& c) { c.width = 0; }), "the board's side 0 is under");
    badLink("a link with sides 10000 x 10000", with([](Contents& c) { c.width = c.height = 10000; }),
            "the board's side 10000 is over");
    // The wall starts at column 3 and is 4 cells wide, so it would cover columns 3 to 6 on a board
    // whose last column is 4.
    badLink("a link with a wall off the board", with([](Contents& c) {
                c.walls = {{3, 2, 4, 1}};
            }),
            "a wall at (3, 2), 4 x 1 cells, reaches off the 5 x 7 board");
    // The smallest step off the board: the columns run from 0 to 4, so x = 5 is the first one
    // outside.
    badLink("a link with an enemy off the board", with([](Contents& c) {
                c.enemies = {{5, 0}};
            }),
            "an enemy at (5, 0) is off the 5 x 7 board");
    // The cell (2, 3) is a valid place for one enemy; only the second on the same cell is wrong.
    badLink("a link with stacked enemies", with([](Contents& c) {
                c.enemies = {{2, 3}, {2, 3}};
            }),
            "two enemies stand on one cell");
    // The wall covers (0, 0) and (1, 0), and the piece starts at (0, 0).
    badLink("a link with the piece on a wall", with([](Contents& c) {
                c.walls = {{0, 0, 2, 1}};
            }),
            "the piece starts on a wall");
    // The expected text stops where the message would go on to name the odd content.
    badLink("a link of random bytes", randomBytes, "the link holds ");
    // The command line lets an empty --level value through, and the link reader answers it. An
    // empty --data-dir, further down, stops the game from starting at all.
    badLink("an empty link", "", "the link is empty");

    // --- Settings assets -----------------------------------------------------------------------
    const char* assets[] = {"Audio",          "Device", "GameConfig", "Monetization",
                            "PolicySettings", "Quill",  "ReelAds",    "SimulatedAds"};
    // Eight assets with three kinds of damage each make 24 rows. For all but Device the loss of
    // the whole file must still leave level 7 as saved.
    for (const char* asset : assets) {
        const std::string name = asset;
        const bool device = name == "Device";
        // Without the device settings the saves cannot be decoded: they are left in place and
        // this run starts from level 0 without writing over them.
        const Expect plays{
            0, device ? "a fresh game from level 0" : "level 7 as saved", "",
            [device](const GameRun& run) { return device ? PlaysFromLevel(run, 0) : LevelSevensBoard(run); },
            ProgressKept};
        struct Damage {
            const char* what;
            std::optional<std::string> text;
            const char* line;
        };
        // No text and an empty text are different cases: the first removes the file, the second
        // leaves one of 0 bytes. Each expected line begins with the quote that closes the asset's
        // name.
        const Damage damages[] = {{"missing", std::nullopt, "\" was not found"},
                                  {"empty", std::string(), "\" could not be read"},
                                  {"not JSON", std::string("{\"logType\":"), "\" could not be read"}};
        for (const Damage& damage : damages) {
            // The row is run long after this loop, so its prepare step keeps its own copies of the
            // name and the text.
            const std::optional<std::string> text = damage.text;
            Row row{name + " settings asset " + damage.what,
                    [name, text](Sandbox& box) { box.Resource(name + ".json", text); },
                    PlayScript,
                    {},
                    plays};
            // For Audio and the first kind of damage this gives "Audio" was not found, with the
            // quotes around the name.
            row.expect.logLine = "\"" + name + damage.line;
            rows.push_back(row);
        }
    }
    // One field of the wrong type is expected to make the device settings unusable as a whole,
    // with the same outcome as a missing file: a game from level 0 and the save left where it is.
    rows.push_back({"Device settings with a field of the wrong type",
                    [](Sandbox& box) { box.Resource("Device.json", R"({"logType":2,"saveEvent":1,"encrypt":"yes"})"); },
                    PlayScript,
                    {},
                    {0, "a fresh game from level 0", "left it in place",
                     [](const GameRun& run) { return PlaysFromLevel(run, 0); }, ProgressKept}});
    // Here the wrong member must cost only itself: the saved level is still reached, and the log
    // names the member and both types.
    rows.push_back({"GameConfig with maxLevel of the wrong type",
                    [](Sandbox& box) { box.GameConfigWith("maxLevel", R"("many")"); },
                    PlayScript,
                    {},
                    {0, "level 7 in its colours", "data.maxLevel: expected a number, found string",
                     [](const GameRun& run) { return LevelSevensBoard(run); }, ProgressKept}});
    // The value is brought up to 1, which leaves only level 0 to play, so the saved level 7 cannot
    // be shown. The number on disk must stay 7 all the same.
    rows.push_back(
        {"GameConfig with a negative maxLevel",
         [](Sandbox& box) { box.GameConfigWith("maxLevel", "-5"); },
         PlayScript,
         {},
         {0, "level 0, the only level left", "data.maxLevel -5 is out of range (1..100000); using 1.",
          [](const GameRun& run) { return run.State()["levelId"] == 0 && run.Board().size() == 7; }, ProgressKept}});
    // The largest int is brought down to 100000, so arithmetic on the level count has room before
    // it would overflow.
    rows.push_back({"GameConfig with maxLevel 2147483647",
                    [](Sandbox& box) { box.GameConfigWith("maxLevel", "2147483647"); },
                    PlayScript,
                    {},
                    {0, "level 7 as saved", "using 100000.", LevelSevensBoard, ProgressKept}});
    // Left as it is, 1e30 would make drawing one cell take practically for ever; the value is cut
    // to the upper end of its range.
    rows.push_back({"GameConfig with drawCellDuration 1e30",
                    [](Sandbox& box) { box.GameConfigWith("drawCellDuration", "1e30"); },
                    PlayScript,
                    {},
                    {0, "level 7 as saved", "data.drawCellDuration 1e+30 is out of range (0..10); using 10.",
                     LevelSevensBoard, ProgressKept}});
    rows.push_back({"GameConfig with paint colours of the wrong type",
                    [](Sandbox& box) { box.GameConfigWith("paintColors", R"("blue")"); },
                    PlayScript,
                    {},
                    {0, "level 7 in the default colours", "data.paintColors: expected an array",
                     [](const GameRun& run) { return LevelSevensBoard(run); }, ProgressKept}});

    // --- The preference file --------------------------------------------------------------------
    const auto prefs = [](std::string text) {
        // Overwrites the preferences the sandbox wrote, so the row's text is all the game finds.
        return [text](Sandbox& box) { WriteFile(box.data / "prefs.json", text); };
    };
    // Compares the file in full, so it also shows that the game wrote nothing the row does not
    // expect.
    const auto prefsHold = [](std::string text) {
        return [text](const Sandbox& box) { return ProgressKept(box) && ReadFile(box.data / "prefs.json") == text; };
    };
    // The text has 14 characters, so the parser misses a value at column 15. The broken text must
    // be found again under the .unreadable name, with an empty object in its place.
    rows.push_back({"prefs.json that is not JSON",
                    prefs("{\"color_mode\":"),
                    PlayScript,
                    {},
                    {0, "level 7 as saved", "prefs.json could not be read (parse error at line 1, column 15",
                     LevelSevensBoard, [](const Sandbox& box) {
                         return ProgressKept(box) && ReadFile(box.data / "prefs.json") == "{}" &&
                                ReadFile(box.data / "prefs.json.unreadable") == "{\"color_mode\":";
                     }}});
    // Only the value of the wrong type is dropped; color_mode from the same file has to survive
    // the rewrite.
    rows.push_back({"prefs.json with a value of the wrong type",
                    prefs(R"({"LevelProgress":true,"color_mode":2})"),
                    PlayScript,
                    {},
                    {0, "level 7 as saved", "\"LevelProgress\" holds boolean", LevelSevensBoard,
                     prefsHold(R"({"color_mode":2})")}});
    // 99999999999 does not fit in 32 bits. The row wants the nearest value, 2147483647, not the
    // wrapped-around remainder.
    rows.push_back({"prefs.json with 99999999999",
                    prefs(R"({"LevelProgress":99999999999})"),
                    PlayScript,
                    {},
                    {0, "level 7 as saved",
                     "\"LevelProgress\" is beyond the range of a whole-number preference; using 2147483647.",
                     LevelSevensBoard,
                     prefsHold(R"({"LevelProgress":2147483647})")}});
    // The largest float is about 3.4e38, so 1e39 is brought down to it. The file shows that float
    // written out with the digits of a double.
    rows.push_back({"prefs.json with 1e39",
                    prefs(R"({"player_speed":1e39})"),
                    PlayScript,
                    {},
                    {0, "level 7 as saved", "\"player_speed\" is beyond the range of a number preference",
                     LevelSevensBoard,
                     prefsHold(R"({"player_speed":3.4028234663852886e+38})")}});

    // --- Saved records --------------------------------------------------------------------------
    const auto progress = [](std::string bytes) {
        // Writes raw bytes, so the caller decides whether they are a proper record: text passed
        // through Encode is one, anything else is not.
        return [bytes](Sandbox& box) { WriteFile(box.data / ProgressFile, bytes); };
    };
    // Damaged progress is kept aside byte for byte, the player is told once, and a fresh game
    // starts from level 0.
    const auto fresh = [](const std::string& bytes) {
        // Builds the expectation around the row's own bytes, since the copy that is kept aside
        // must equal them exactly.
        return Expect{0, "a fresh game from level 0, with the news that a copy was kept",
                      "Can't deserialize, file format not found.",
                      [](const GameRun& run) { return PlaysFromLevel(run, 0) && SavedProgressNewsShown(run); },
                      [bytes](const Sandbox& box) {
                          // For the row with an empty save the comparison alone would also hold if
                          // no copy existed, because ReadFile gives empty text for a missing file.
                          // The test for a regular file settles that.
                          return CounterKept(box) && ReadFile(box.data / (ProgressFile + ".unreadable")) == bytes &&
                                 fs::is_regular_file(box.data / (ProgressFile + ".unreadable"));
                      }};
    };
    // The same bytes go into the save and into the expectation, so a row cannot damage one thing
    // and check another.
    const auto damaged = [&](const char* input, const std::string& bytes) {
        rows.push_back({input, progress(bytes), PlayScript, {}, fresh(bytes)});
    };
    damaged("saved progress that is empty", "");
    damaged("saved progress of random bytes", "\x93\x11\xfe\x00\x42garbage\x7f");
    // Only the first 60 bytes of a good record are written; the kept copy must have the same 60.
    damaged("saved progress with its cipher text cut", ShippedDevice::Encode(SavedProgress).substr(0, 60));
    // Every bracket is closed again and the text is properly encoded, so the depth is all that is
    // wrong. A parser that called itself once per level would run out of stack here.
    damaged("saved progress nested a million levels deep",
            ShippedDevice::Encode(R"({"currentLevel":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}"));
    // The bytes decode and parse without complaint, so this is not damage: no news and no kept
    // copy are asked for. The progress members are missing and keep their starting values, hence
    // level 0.
    rows.push_back({"saved progress holding another record's bytes",
                    progress(ShippedDevice::Encode(SavedCounter)),
                    PlayScript,
                    {},
                    {0, "a fresh game from level 0 (members it does not have are ignored)", "",
                     [](const GameRun& run) { return PlaysFromLevel(run, 0); }, CounterKept}});
    // The board shown is limited to the last level, while the number on disk must stay as it was.
    // Adding one to it anywhere on the way would overflow.
    rows.push_back({"saved progress with values at INT_MAX",
                    progress(ShippedDevice::Encode(R"({"currentLevel":2147483647,"targetLevel":2147483647,)"
                                                   R"("levelCircle":2147483647,"unlockedLevel":2147483647})")),
                    PlayScript,
                    {},
                    {0, "the last level, 199", "",
                     [](const GameRun& run) { return run.State()["levelId"] == 199 && !run.Board().empty(); },
                     [](const Sandbox& box) {
                         const auto saved = box.Saved(ProgressFile);
                         // Both numbers are compared as text from the start of the save, so a
                         // value that was clamped or wrapped before saving fails.
                         return saved && saved->starts_with(R"({"currentLevel":2147483647,"targetLevel":2147483647)");
                     }}});
    rows.push_back({"saved progress with a folder in its place",
                    [](Sandbox& box) {
                        // The file has to go first, since a folder cannot be made under a name
                        // that is taken. The folder inside it shows later that the content was
                        // moved along and not deleted.
                        fs::remove(box.data / ProgressFile);
                        fs::create_directories(box.data / ProgressFile / "inside");
                    },
                    PlayScript,
                    {},
                    {0, "a fresh game from level 0", "(a folder is in its place); kept it as",
                     [](const GameRun& run) { return PlaysFromLevel(run, 0); },
                     [](const Sandbox& box) {
                         // Looks for the inner folder, so an empty replacement under the kept name
                         // would not pass.
                         return CounterKept(box) && fs::is_directory(box.data / (ProgressFile + ".unreadable/inside"));
                     }}});
    // Root reads every file whatever its mode: the game runs as an ordinary user for this row.
    rows.push_back({"saved progress that cannot be read for permission",
                    [](Sandbox& box) {
                        fs::permissions(box.data / ProgressFile, fs::perms::none);
                        // Files made by root would be closed to the user the game switches to, so
                        // the others are handed over. The data folder itself goes too, because
                        // renaming the unreadable save takes write permission on the folder, not
                        // on the file.
                        if (::geteuid() == 0) {
                            for (const auto& entry : fs::directory_iterator(box.data))
                                if (entry.path().filename() != ProgressFile) [[maybe_unused]]
                                    const int owned = ::chown(entry.path().c_str(), 65534, 65534);
                            [[maybe_unused]] const int owned = ::chown(box.data.c_str(), 65534, 65534);
                        }
                    },
                    PlayScript,
                    {{}, true, true},
                    {0, "a fresh game from level 0", "(the file could not be opened: Permission denied); kept it as",
                     [](const GameRun& run) { return PlaysFromLevel(run, 0); },
                     [](const Sandbox& box) {
                         // The copy must still decode to the full progress: the content was fine,
                         // only the permission to read it was missing.
                         const auto aside = ShippedDevice::Decode(ReadFile(box.data / (ProgressFile + ".unreadable")));
                         return CounterKept(box) && aside == SavedProgress;
                     }}});

    // --- The endless run's record ---------------------------------------------------------------
    // Whatever the record holds, ENDLESS plays a board, and the other saved files stay as they
    // were, byte for byte.
    const auto endless = [](std::string json) {
        // An empty argument asks for raw bytes that are no record; any other text is encoded, so
        // that only its meaning is wrong. KeepBytes comes after the write, and it leaves the
        // endless record out, since that one may be replaced.
        return [json](Sandbox& box) {
            WriteFile(box.data / EndlessFile,
                      json.empty() ? std::string("\x93\x11\xfe\x00\x42") : ShippedDevice::Encode(json));
            box.KeepBytes();
        };
    };
    // The seed between the two fragments is not compared, as a new run may have any. Step 0 and an
    // empty list of boards show that nothing of the old record was taken over.
    const auto newRun = [](const Sandbox& box) {
        const auto run = box.Saved(EndlessFile);
        return box.BytesKept() && run && run->find(R"("version":1,)") != std::string::npos &&
               run->find(R"("step":0,"boards":[]})") != std::string::npos;
    };
    // The ordinary first start of ENDLESS: nothing is wrong, so no log line is asked for, but a
    // new record must appear.
    rows.push_back({"the endless run's record missing",
                    [](Sandbox& box) { box.KeepBytes(); },
                    EndlessScript,
                    {},
                    {0, "the run's first board", "", EndlessBoardShown, newRun}});
    rows.push_back({"the endless run's record of random bytes",
                    endless(""),
                    EndlessScript,
                    {},
                    {0, "the run's first board", "The endless run's record could not be used: it was damaged",
                     EndlessBoardShown, newRun}});
    // Each field is valid alone; the fault is that step 3 needs three boards and the list has
    // none.
    rows.push_back({"the endless run's record at a step it holds no boards for",
                    endless(R"({"version":1,"seed":5,"step":3,"boards":[]})"),
                    EndlessScript,
                    {},
                    {0, "the run's first board",
                     "The endless run's record is damaged (it holds 0 boards won for step 3); a new run starts.",
                     EndlessBoardShown, newRun}});
    // One step and one board agree, so the count is in order and the reading of the board itself
    // is what has to fail.
    rows.push_back({"the endless run's record with a board that is not a link",
                    endless(R"({"version":1,"seed":5,"step":1,"boards":["%%"]})"),
                    EndlessScript,
                    {},
                    {0, "the run's first board",
                     "The endless run's record is damaged (board 1 does not read:", EndlessBoardShown, newRun}});
    // A newer record is not damage. It must stay byte for byte, with the member this version does
    // not know, where the damaged records above are replaced by a new run.
    rows.push_back(
        {"the endless run's record from a newer version",
         endless(R"({"version":2,"seed":5,"step":9,"boards":[],"streak":4})"),
         EndlessScript,
         {},
         {0, "the first board of a run played in memory",
          "The endless run's record is from a newer version of the game", EndlessBoardShown, [](const Sandbox& box) {
              return box.BytesKept() &&
                     box.Saved(EndlessFile) == R"({"version":2,"seed":5,"step":9,"boards":[],"streak":4})";
          }}});

    // --- The data folder ------------------------------------------------------------------------
    rows.push_back(
        {"data folder that is read-only",
         [](Sandbox& box) {
             // Takes the write permission from everyone but leaves reading and entering, so the
             // saves can be loaded and no file can be made. The row runs as an ordinary user
             // because root is not held back by these bits.
             fs::permissions(box.data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
             // The files need it as well: a read-only folder stops new files and renames, but not
             // writing into a file that is already there.
             for (const auto& entry : fs::directory_iterator(box.data))
                 fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         PlayScript,
         {{}, true, true},
         {0, "level 7 as saved", "Could not save", LevelSevensBoard, ProgressKept}});
    // The size limit of 0 stands in for the full disk, which is why the expected reason is File
    // too large and not a lack of space. The game must play on, and the old saves must not be
    // emptied by the failed writes.
    rows.push_back({"data folder on a full disk",
                    {},
                    PlayScript,
                    {{}, true, false, true},
                    {0, "level 7 as saved", "write failed: File too large", LevelSevensBoard, ProgressKept}});
    rows.push_back({"a file in the data folder's place",
                    [](Sandbox& box) {
                        // The folder and the saves in it are removed, so this row can only ask
                        // that the file now in its place is left as it is.
                        fs::remove_all(box.data);
                        WriteFile(box.data, "not a folder");
                    },
                    PlayScript,
                    {},
                    {0, "a fresh game from level 0", "Could not create the data folder",
                     [](const GameRun& run) { return PlaysFromLevel(run, 0); },
                     [](const Sandbox& box) { return ReadFile(box.data) == "not a folder"; }}});
    // The sandbox folders are not added, so the empty value is the only data folder given. The
    // empty home shows that the game did not quietly fall back to a folder there.
    rows.push_back({"--data-dir \"\"",
                    {},
                    PlayScript,
                    {{"--data-dir", ""}, false},
                    {2, "nothing: the game does not start", "option --data-dir needs a value, got an empty one",
                     [](const GameRun& run) { return run.out.empty(); },
                     [](const Sandbox& box) { return ProgressKept(box) && fs::is_empty(box.home); }}});

    // --- Command line and script ----------------------------------------------------------------
    const Expect usage{2, "nothing", "", [](const GameRun& run) { return run.out.empty(); }, ProgressKept};
    // The play script is supplied although it must not run: the expected standard output is empty,
    // so one line from a dump would fail the row.
    auto commandLine = [&](const char* input, std::vector<std::string> arguments, const char* line) {
        Expect expect = usage;
        expect.logLine = line;
        rows.push_back({input, {}, PlayScript, {arguments, true}, expect});
    };
    commandLine("an unknown option", {"--bogus"}, "unknown option --bogus");
    commandLine("an option without its value", {"--scene"}, "option --scene needs a value");
    // The option is given twice here, first with the sandbox's folder and then empty; the empty
    // one must be refused even though a usable value came before it.
    commandLine("--resources \"\"", {"--resources", ""}, "option --resources needs a value");
    commandLine("an unknown scene", {"--scene", "Nowhere"}, "unknown scene \"Nowhere\"");
    // A bad line ends the script like `quit`: what was played is saved.
    const auto savedAtEnd = [](const Sandbox& box) { return ProgressKept(box) && fs::exists(box.data / "prefs.json"); };
    auto scriptLine = [&](const char* input, std::string line, const char* logged) {
        rows.push_back(
            {input,
             [](Sandbox& box) { fs::remove(box.data / "prefs.json"); },
             "scene Game\nframes 40\ndump state\n" + line + "\ndump state\n",
             {},
             {2, "level 7, until the bad line ends the run", logged,
              [](const GameRun& run) { return LevelSevensBoard(run) || run.State()["levelId"] == 7; }, savedAtEnd}});
    };
    // The number fits in an int, so the refusal must come from the command's own range and not
    // from a failed conversion.
    scriptLine("frames 2147483647", "frames 2147483647",
               "line 4: \"2147483647\" is not a whole number from 0 to 216000");
    scriptLine("wait 1e300", "wait 1e300", "line 4: \"1e300\" is not a number of seconds from 0 to 3600");
    scriptLine("background 1e300", "background 1e300",
               "line 4: \"1e300\" is not a number of seconds from 0 to 31536000");
    // The whole line is over ten million characters long. It is refused for its length, and the
    // test's limit on the size of the log makes sure that it is not echoed.
    scriptLine("a line of 10 MB", "press " + std::string(10 * 1024 * 1024, 'x'),
               "line 4: longer than 65536 characters");
    // 60000 characters stay below the 65536 allowed for a line, so this one reaches the command
    // lookup. The message must show only the beginning and give the length as a number.
    scriptLine("an unknown command of 60 KB", std::string(60000, 'y'),
               "line 4: unknown command \"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...\" (60000 "
               "characters)");
    // The end of standard input takes the place of quit: status 0, and the preferences are written
    // as for a normal end.
    rows.push_back({"a script that ends without quit",
                    [](Sandbox& box) { fs::remove(box.data / "prefs.json"); },
                    "scene Game\nframes 40\ndump state\ndump board\n",
                    {},
                    {0, "level 7 as saved", "", LevelSevensBoard, savedAtEnd}});

    // --- The designer's drafts record ------------------------------------------------------------
    // The designer opens on an empty list (with a fresh board to design) and says what happened;
    // the progress and the counter are untouched.
    const std::string designer =
        "scene MHome\nframes 2\npress OpenDesigner\nframes 2\ndump state\ndesigner boards\nquit\n";
    // Like the script before it, but with a tap on a cell: an edit gives the designer something to
    // save, which the full disk row needs.
    const std::string designerEdits = "scene MHome\nframes 2\npress OpenDesigner\nframes 2\ndesigner tap 2 3\n"
                                      "dump state\nquit\n";
    // The scene is compared first, so the message is read only in the designer, where the state
    // has one.
    const auto designerSays = [](const char* words) {
        return [words](const GameRun& run) {
            const nlohmann::json state = run.State();
            return state["scene"] == "Designer" &&
                   state["designer"]["message"].get<std::string>().find(words) != std::string::npos;
        };
    };
    // The list must hold exactly one board, the fresh one. The board listing numbers its lines, so
    // a line that starts with 2 would mean that something from the damaged record came through.
    const auto freshList = [designerSays](const char* words) {
        return [says = designerSays(words)](const GameRun& run) {
            return says(run) && run.State()["designer"]["boards"] == 1 && run.out.find("\n2 ") == std::string::npos;
        };
    };
    rows.push_back(
        {"drafts record that is damaged",
         [](Sandbox& box) { WriteFile(box.data / "(DesignDrafts).ea", "\x00\x01 not a record"); },
         designer,
         {},
         {0, "the designer on an empty list, saying the saved boards could not be read",
          "Your saved boards could not be read: it was damaged", freshList("could not be read"), ProgressKept}});
    // The record itself is sound; only its board is not. The slashes separate four rows of four
    // cells, and the two P in the first row are the two pieces the log complains about.
    rows.push_back(
        {"drafts record holding a board that is not sound",
         [](Sandbox& box) {
             WriteFile(box.data / "(DesignDrafts).ea",
                       ShippedDevice::Encode(R"({"version":1,"open":0,"boards":[)"
                                             R"({"name":"two pieces","begun":0,"board":"PP../..../..../...."}]})"));
         },
         designer,
         {},
         {0, "the designer on an empty list, saying a board was left out",
          "The saved board \"two pieces\" is left out: the board has more than one piece",
          freshList("1 saved board was damaged"), ProgressKept}});
    // The board lives on in memory, so the designer stays open and reports the failed save in its
    // message.
    rows.push_back({"drafts record on a full disk",
                    {},
                    designerEdits,
                    {{}, true, false, true},
                    {0, "the designer saying the board could not be saved", "write failed: File too large",
                     designerSays("could not be saved: the device's storage is full"), ProgressKept}});
    return rows;
}

// --- Saved files that cannot be used -----------------------------------------------------------
// Each row damages the saves or the settings that say how they are written, as a changed build,
// a full disk or a hostile file would. What the player sees, a line the log must have, text the
// log must never have (what a private save holds, the cipher strings), and what is on disk after
// the run.
struct SavedFileRow {
    // One case of the last test. Unlike Row it has no status, since each of these runs must end
    // with 0, and its launch options stand before the expectations. It is filled by position too.
    std::string input;
    std::function<void(Sandbox&)> prepare;
    Launch launch;
    // Text for the failure message; sees is what decides.
    std::string seen;
    std::function<bool(const GameRun&)> sees;
    std::string logLine;
    // Each of these is searched for in standard error, and finding one fails the row.
    std::vector<std::string> neverLogged;
    std::function<bool(const Sandbox&)> kept;
    // Stands last so that rows can end with kept and get the usual script.
    std::string script = PlayScript;
};

// The shipped device settings with one member replaced by the given JSON text.
std::function<void(Sandbox&)> DeviceWith(const std::string& member, const std::string& value) {
    // The names are captured by value because the step runs after the table is built. Note that
    // the value is JSON text, so a string has to bring its own quotes.
    return [member, value](Sandbox& box) {
        nlohmann::ordered_json device = nlohmann::ordered_json::parse(ReadFile(ShippedResources / "Device.json"));
        device[member] = nlohmann::ordered_json::parse(value);
        box.Resource("Device.json", device.dump());
        // Noted before the game starts, so that a row can ask afterwards whether settings that do
        // not work made it touch a save.
        box.KeepBytes();
    };
}
// Every saved file is as it was, and no other file but the lock was made.
bool UntouchedAndNothingNew(const Sandbox& box) {
    // The loop finds files that were added and BytesKept finds files that were changed or removed;
    // neither sees what the other does.
    for (const auto& entry : fs::directory_iterator(box.data))
        if (entry.path().filename() != "slidepaint.lock" && !box.kept.contains(entry.path().filename())) return false;
    return box.BytesKept();
}
// No file named like `part` anywhere in the sandbox.
bool NoFileNamed(const Sandbox& box, const std::string& part) {
    // The search covers the whole tree because a bad extension leads out of the data folder:
    // data/(GameData)/../../escaped ends up as escaped beside data, where a look into data alone
    // would miss it.
    for (const auto& entry : fs::recursive_directory_iterator(box.root))
        if (entry.path().filename().string().find(part) != std::string::npos) return false;
    return true;
}
// A name with .tmp- belongs to a save that was begun and not finished; a write that fails must
// clear it away.
bool NoTemporaryFiles(const Sandbox& box) {
    for (const auto& entry : fs::directory_iterator(box.data))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) return false;
    return true;
}
// The file kept aside for `file` holds exactly `bytes`.
bool KeptAsideAs(const Sandbox& box, const std::string& file, const std::string& bytes) {
    // A missing copy would read as empty text, so the file must exist before its bytes are
    // compared.
    const fs::path aside = box.data / (file + ".unreadable");
    return fs::is_regular_file(aside) && ReadFile(aside) == bytes;
}

// Builds the table for the last test; like Rows, it needs a live ShippedDevice because it encodes
// saves on the way.
std::vector<SavedFileRow> SavedFileRows() {
    std::vector<SavedFileRow> rows;
    // The same encoding the sandbox writes, so it equals the bytes the game finds at the start and
    // must keep.
    const std::string progressBytes = ShippedDevice::Encode(SavedProgress);
    const std::string counterBytes = ShippedDevice::Encode(SavedCounter);
    const auto freshWithNews = [](const GameRun& run) { return PlaysFromLevel(run, 0) && SavedProgressNewsShown(run); };
    const auto progress = [](std::string bytes) {
        return [bytes](Sandbox& box) { WriteFile(box.data / ProgressFile, bytes); };
    };
    // Damaged progress must not drag the other record along, so the counter is checked in its
    // usual place.
    const auto progressAside = [](std::string bytes) {
        return [bytes](const Sandbox& box) { return CounterKept(box) && KeptAsideAs(box, ProgressFile, bytes); };
    };

    // Cipher settings that cannot work: every record stays, nothing is written over or beside it.
    const char* secrets[] = {"11110000111100001111", "000011110000111100", "1111000011110000"};
    // Each value is one character short of the shipped one: 15, 17 and 19 characters. The log may
    // name the member and the length it needs, but neither the shipped strings nor the wrong
    // value; substr strips the JSON quotes from the latter before the search.
    for (const auto& [member, value, line] :
         std::vector<std::array<std::string, 3>>{{"viKey", "\"111100001111000\"", "viKey does not have 16 characters"},
                                                 {"saltKey", "\"00001111000011110\"", "saltKey does not have 18"},
                                                 {"passwordHash", "\"1111000011110000111\"", "passwordHash does not"}})
        rows.push_back({"device settings with a " + member + " of the wrong length",
                        DeviceWith(member, value),
                        {},
                        "a game from level 0 that saves nothing",
                        [](const GameRun& run) { return PlaysFromLevel(run, 0); },
                        line,
                        {secrets[0], secrets[1], secrets[2], value.substr(1, value.size() - 2)},
                        UntouchedAndNothingNew});

    // Settings changed between runs, and damaged content: the old bytes are kept aside.
    const auto bothAside = [progressBytes, counterBytes](const Sandbox& box) {
        // The password and the encryption switch hold for all records, so the counter can no
        // longer be read either and is set aside together with the progress.
        return KeptAsideAs(box, ProgressFile, progressBytes) && KeptAsideAs(box, CounterFile, counterBytes);
    };
    // This value has the right length, so the settings themselves are accepted and the trouble
    // shows only when a record is decrypted.
    rows.push_back({"saved progress under a rotated password", DeviceWith("passwordHash", "\"22220000222200002222\""),
                    {}, "a fresh game from level 0, with the news that a copy was kept", freshWithNews,
                    "; kept it as", {}, bothAside});
    // The records are still encrypted but are now taken as plain, so what comes out is not the
    // JSON the game expects. The bytes must be kept, as switching back would make them readable
    // again.
    rows.push_back({"saved progress read with encryption switched off", DeviceWith("encrypt", "false"), {},
                    "a fresh game from level 0, with the news that a copy was kept", freshWithNews, "; kept it as",
                    {}, bothAside});
    std::string flipped = progressBytes;
    // The choice between two letters guarantees a change whatever the letter was, and both belong
    // to the Base64 alphabet, so the text still looks well formed.
    flipped[40] = flipped[40] == 'A' ? 'B' : 'A'; // inside the Base64 text
    rows.push_back({"saved progress with one Base64 letter changed", progress(flipped), {},
                    "a fresh game from level 0, with the news", freshWithNews, "; kept it as", {},
                    progressAside(flipped)});
    // The text "12" is not quietly turned into a number; a record with one member of the wrong
    // type is treated as damaged.
    const std::string typed = ShippedDevice::Encode(R"({"currentLevel":"12","targetLevel":12})");
    rows.push_back({"saved progress with \"currentLevel\":\"12\"", progress(typed), {},
                    "a fresh game from level 0, with the news", freshWithNews,
                    "it is damaged (currentLevel: expected a number, found string)", {}, progressAside(typed)});
    rows.push_back({"damaged progress with three copies already kept",
                    [](Sandbox& box) {
                        // Three copies exist before the game finds a fourth damaged save, so it
                        // has to give one up.
                        WriteFile(box.data / ProgressFile, "damaged");
                        const auto now = fs::file_time_type::clock::now();
                        for (int copy = 1; copy <= 3; ++copy) {
                            // The first copy has no number, the next are -2 and -3. Their ages
                            // come out as 9, 30 and 7 hours, so age and number disagree on which
                            // copy should go.
                            const std::string suffix = copy == 1 ? "" : "-" + std::to_string(copy);
                            const fs::path aside = box.data / (ProgressFile + ".unreadable" + suffix);
                            WriteFile(aside, "copy " + std::to_string(copy));
                            // The middle copy is the oldest.
                            fs::last_write_time(aside, now - std::chrono::hours(copy == 2 ? 30 : 10 - copy));
                        }
                    },
                    {}, "a fresh game from level 0, with the news", freshWithNews, "; kept it as", {},
                    [](const Sandbox& box) {
                        // The new damage takes the place of copy 2, the oldest; the other two stay
                        // and no fourth name appears. Choosing by number would have replaced copy
                        // 1 or 3.
                        return ReadFile(box.data / (ProgressFile + ".unreadable")) == "copy 1" &&
                               ReadFile(box.data / (ProgressFile + ".unreadable-2")) == "damaged" &&
                               ReadFile(box.data / (ProgressFile + ".unreadable-3")) == "copy 3" &&
                               !fs::exists(box.data / (ProgressFile + ".unreadable-4"));
                    }});

    // The preference file: one value beyond a double's range does not cost the others.
    rows.push_back({"prefs.json with 1e400 among other values",
                    [](Sandbox& box) {
                        // Not even a double can hold 1e400, so the number already fails while the
                        // text is being parsed, earlier than the 1e39 of the other table.
                        WriteFile(box.data / "prefs.json", R"({"player_speed":1e400,"color_mode":2})");
                    },
                    {}, "level 7 as saved", LevelSevensBoard,
                    "\"player_speed\" is beyond the range of a number preference", {"1e400"},
                    [](const Sandbox& box) {
                        // The members come back sorted by name, so color_mode now stands first
                        // although the input had it second.
                        return ProgressKept(box) && ReadFile(box.data / "prefs.json") ==
                                                        R"({"color_mode":2,"player_speed":3.4028234663852886e+38})";
                    }});

    // A record of many members is read in time in proportion to its size.
    std::string many = R"({"currentLevel":7,"targetLevel":7,"levelCircle":1,"unlockedLevel":7)";
    // Adds the members m0 to m199999, none of which the game knows. A reader that went through all
    // members again for each one would take some 40 billion steps. The closing brace is added in
    // the row below.
    for (int i = 0; i < 200000; ++i) many += ",\"m" + std::to_string(i) + "\":0";
    rows.push_back({"saved progress with 200,000 members", progress(ShippedDevice::Encode(many + "}")), {},
                    "level 7 as saved", LevelSevensBoard, "", {}, ProgressKept});

    // Files far larger than any save are damage, found before they are read.
    rows.push_back({"saved progress of 1 GiB",
                    [](Sandbox& box) { fs::resize_file(box.data / ProgressFile, 1LL << 30); }, // sparse: no disk used
                    {}, "a fresh game from level 0, with the news", freshWithNews,
                    "it is damaged (it is larger than 4 MB); kept it as", {},
                    [](const Sandbox& box) {
                        // Asks for the size only; comparing contents would mean loading the whole
                        // gigabyte.
                        const fs::path aside = box.data / (ProgressFile + ".unreadable");
                        return CounterKept(box) && fs::file_size(aside) == 1ULL << 30;
                    }});
    rows.push_back({"prefs.json of 5 MB",
                    [](Sandbox& box) {
                        // The text is valid JSON, so its size is the only reason to turn it away.
                        WriteFile(box.data / "prefs.json", "{\"a\":\"" + std::string(5 << 20, 'x') + "\"}");
                    },
                    {}, "level 7 as saved", LevelSevensBoard, "prefs.json could not be read (it is larger than 4 MB)",
                    {}, [](const Sandbox& box) {
                        // 5 << 20 is 5242880 letters, and the 8 more are the six characters before
                        // them and the two after.
                        return ProgressKept(box) && fs::file_size(box.data / "prefs.json.unreadable") == (5u << 20) + 8;
                    }});

    // Only regular files are opened, and never so that the open waits.
    rows.push_back({"a FIFO in the saved progress's place",
                    [](Sandbox& box) {
                        // The name has to be free before the FIFO can be made.
                        fs::remove(box.data / ProgressFile);
                        ::mkfifo((box.data / ProgressFile).c_str(), 0600);
                    },
                    {}, "a fresh game from level 0, with the news", freshWithNews,
                    "(it is not a regular file); kept it as", {}, [](const Sandbox& box) {
                        // Asks for the kind of file without opening it: opening a FIFO for reading
                        // waits for a writer, and the test would hang just as the game must not.
                        return CounterKept(box) && fs::is_fifo(box.data / (ProgressFile + ".unreadable"));
                    }});
    rows.push_back({"a FIFO in prefs.json's place",
                    [](Sandbox& box) {
                        // The same trap for the preferences, which are expected to be set aside in
                        // the same way while the saved level still loads.
                        fs::remove(box.data / "prefs.json");
                        ::mkfifo((box.data / "prefs.json").c_str(), 0600);
                    },
                    {}, "level 7 as saved", LevelSevensBoard, "prefs.json could not be read (it is not a regular file)",
                    {}, [](const Sandbox& box) {
                        return ProgressKept(box) && fs::is_fifo(box.data / "prefs.json.unreadable");
                    }});

    // A file-size limit fails the writes; it does not kill the game halfway through its saves.
    rows.push_back({"a file-size limit with SIGXFSZ as the shell leaves it", {}, {{}, true, false, false, true},
                    "level 7 as saved", LevelSevensBoard, "write failed: File too large", {},
                    [](const Sandbox& box) { return ProgressKept(box) && NoTemporaryFiles(box); }});

    // The log says where and what kind of damage, never what the save holds.
    const std::string cut = ShippedDevice::Encode(R"({"currentLevel":7,"note":"private words)");
    rows.push_back({"saved progress cut inside a private text", progress(cut), {},
                    "a fresh game from level 0, with the news", freshWithNews,
                    "it is damaged (parse error at line 1, column", {"private words"}, progressAside(cut)});
    // The number is beyond 32 bits. In a save this counts as damage, where a preference of the
    // same size is cut to the nearest value; the log gives the member but not the number.
    const std::string beyond = ShippedDevice::Encode(R"({"currentLevel":99999999999})");
    rows.push_back({"saved progress with a number beyond its range", progress(beyond), {},
                    "a fresh game from level 0, with the news", freshWithNews,
                    "it is damaged (currentLevel: a number out of range", {"99999999999"}, progressAside(beyond)});

    // The extension is a part of a file name.
    rows.push_back({"device settings with the extension \"/../../escaped\"",
                    DeviceWith("fileType", "\"/../../escaped\""), {}, "level 7 as saved", LevelSevensBoard,
                    "fileType is not a plain part of a file name", {},
                    [](const Sandbox& box) { return ProgressKept(box) && NoFileNamed(box, "escaped"); }});
    return rows;
}

} // namespace

// Every row gets a new sandbox, so the damage of one cannot reach the next. The checks are EXPECT
// and not ASSERT, so a failing row is reported and the rest still run.
TEST(BadInput, EveryKindOfMalformedInputIsAnsweredAndNothingSavedIsLost) {
    // Has to exist before Rows is called and until the last check, since the table, the sandbox
    // and the checks all encode or decode saves.
    const ShippedDevice device;
    for (const Row& row : Rows()) {
        // Adds the row's input to each failure message, as the checks below are the same for all
        // rows.
        SCOPED_TRACE(row.input);
        Sandbox box;
        if (row.prepare) row.prepare(box);
        const GameRun run = box.Play(row.script, row.launch);
        // The child's sign that it could not change its user. The game did not run, so there is
        // nothing to check.
        if (run.status == 99) {
            // Only when root cannot drop to an ordinary user here (no permission to switch).
            std::cout << "[  SKIPPED ] " << row.input << ": root cannot switch to an ordinary user here\n";
            continue;
        }
        EXPECT_EQ(run.status, row.expect.status) << run.err.substr(0, 2000);
        EXPECT_TRUE(row.expect.sees(run)) << "the player should see " << row.expect.seen << "\n"
                                          << run.out.substr(0, 3000);
        // An empty text means the row makes no demand on the log, not that the log must be empty.
        if (!row.expect.logLine.empty()) {
            EXPECT_NE(run.err.find(row.expect.logLine), std::string::npos)
                << "the log should say " << row.expect.logLine << "\n"
                << run.err.substr(0, 3000);
        }
        // Applies to all rows, and matters most for those that feed in megabytes: the game may
        // describe bad input but not repeat it in full.
        EXPECT_LT(run.err.size(), 100000u) << "the log holds no huge echo";
        EXPECT_TRUE(row.expect.kept(box)) << "something saved was lost";
    }
}

// SIGTERM, SIGINT and SIGHUP (a closed terminal) end a headless run as `quit` does: what was
// played is saved.
TEST(BadInput, StopSignalsQuitAndSave) {
    // Needed for the saves the sandbox writes and for reading them back at the end.
    const ShippedDevice device;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Sandbox box;
        // Removed so that its presence after the run can only come from a save made on the way
        // out.
        fs::remove(box.data / "prefs.json");
        // Play cannot be used here because it feeds the script from a file and the game would end
        // with it. The pipe to the game stays open, so the signal is the only thing that ends the
        // run.
        int toGame[2], fromGame[2];
        ASSERT_EQ(::pipe(toGame), 0);
        ASSERT_EQ(::pipe(fromGame), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(toGame[0], 0), ::dup2(fromGame[1], 1);
            ::close(toGame[1]), ::close(fromGame[0]);
            // Standard error goes to a file because nobody reads it while the game runs; it is
            // looked at once the process has ended.
            const int err = ::open((box.root / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            ::execl(SLIDEPAINT_BINARY, SLIDEPAINT_BINARY, "--headless", "--data-dir", box.data.c_str(), "--resources",
                    box.resources.c_str(), static_cast<char*>(nullptr));
            ::_exit(98);
        }
        ::close(toGame[0]), ::close(fromGame[1]);
        // There is no quit at the end: after the dump the game is left waiting for more input.
        const std::string script = "scene Game\nframes 40\ndump state\n";
        // These few bytes fit into the pipe at once, so the write does not wait for the game to
        // read them.
        ASSERT_EQ(::write(toGame[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
        // Once the state line is out, the game waits for the next line: the signal comes then.
        std::string out;
        char buffer[4096];
        // A read may bring only part of a line, so the pieces are joined until the first newline
        // is there. Getting nothing means the game ended early, and the test stops instead of
        // waiting for ever.
        while (out.find('\n') == std::string::npos) {
            const ssize_t got = ::read(fromGame[0], buffer, sizeof buffer);
            ASSERT_GT(got, 0) << "the game ended before printing its state";
            out.append(buffer, static_cast<size_t>(got));
        }
        ::kill(child, signal);
        // The child is waited for before the pipe to it is closed; closing first would give the
        // game an end of input as a second reason to stop.
        int raw = 0;
        ::waitpid(child, &raw, 0);
        ::close(toGame[1]), ::close(fromGame[0]);
        // Tells a game that caught the signal and left through its own exit from one that the
        // signal killed; a shell would show both as the same number.
        EXPECT_TRUE(WIFEXITED(raw)) << "the game ended by itself, not killed";
        // The game itself chooses this code: 143 for SIGTERM (15), 130 for SIGINT (2) and 129 for
        // SIGHUP (1).
        EXPECT_EQ(WEXITSTATUS(raw), 128 + signal);
        EXPECT_NE(ReadFile(box.root / "err.txt").find("received: quitting."), std::string::npos);
        EXPECT_TRUE(fs::exists(box.data / "prefs.json")) << "the quit saved the preferences";
        EXPECT_TRUE(ProgressKept(box));
    }
}

// Runs like the first test, with one more check: the texts a row lists must not turn up in the
// log. None of these rows asks for a change of user, so there is no status 99 to look out for.
TEST(BadInput, SavedFilesThatCannotBeUsedAreKeptAndNeverSpokenOf) {
    const ShippedDevice device;
    for (const SavedFileRow& row : SavedFileRows()) {
        SCOPED_TRACE(row.input);
        Sandbox box;
        if (row.prepare) row.prepare(box);
        const GameRun run = box.Play(row.script, row.launch);
        // Holds for the whole table: a save or preference that cannot be used is no reason for the
        // game to end with an error.
        EXPECT_EQ(run.status, 0) << run.err.substr(0, 2000);
        EXPECT_TRUE(row.sees(run)) << "the player should see " << row.seen << "\n" << run.out.substr(0, 3000);
        if (!row.logLine.empty()) {
            EXPECT_NE(run.err.find(row.logLine), std::string::npos) << "the log should say " << row.logLine << "\n"
                                                                    << run.err.substr(0, 3000);
        }
        // Only the log is searched, because that is what a player may pass on; the saves
        // themselves naturally still hold these texts.
        for (const std::string& text : row.neverLogged)
            EXPECT_EQ(run.err.find(text), std::string::npos) << "the log shows " << text;
        EXPECT_LT(run.err.size(), 100000u) << "the log holds no huge echo";
        EXPECT_TRUE(row.kept(box)) << "something saved was lost";
    }
}
