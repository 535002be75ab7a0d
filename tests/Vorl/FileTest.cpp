// Saved record files: names, plain and encrypted content, unreadable files, the save points and
// their order, and failed or interrupted saves. Cipher texts were computed with
// `openssl enc -aes-256-cbc -nopad` (see CryptographyTest.cpp), not with this code.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "Engine/Application.h"
#include "Engine/Scene.h"
#include "Vorl/Cryptography.h"
#include "Vorl/File.h"
#include "Vorl/FileDelegate.h"
#include "Vorl/NrbfString.h"
#include "Vorl/RecordFixture.h"
#include "Vorl/Serializable.h"

using Vorl::LogType;
using Vorl::SaveEvent;

namespace {

struct Score : Vorl::Serializable<Score> {
    static constexpr const char* fullName = "Tests.Score";
    int score = 0;
    std::string name = "nobody";
    template <class V>
    void Fields(V& v) {
        v("score", score);
        v("name", name);
    }
};
struct Outer {
    struct Data : Vorl::Serializable<Data> {
        static constexpr const char* fullName = "Tests.Outer+Data";
        bool on = true;
        template <class V>
        void Fields(V& v) {
            v("on", on);
        }
    };
};

// A record with a format version: content of a higher version is a newer build's.
struct Versioned : Vorl::Serializable<Versioned> {
    static constexpr const char* fullName = "Tests.Versioned";
    int version = 1;
    int count = 0;
    bool FromNewerBuild() const { return version > 1; }
    template <class V>
    void Fields(V& v) {
        v("version", version);
        v("count", count);
    }
};

const std::string ScoreFile = "(Tests.Score).ea";
const std::string DataFile = "(Tests.Outer+Data).ea";
const std::string FreshScoreJson = R"({"score":0,"name":"nobody"})";

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}
// The stream framing written by hand: header, string record 1 with its length, end.
std::string Framed(const std::string& base64) {
    std::string length;
    for (size_t rest = base64.size();; rest >>= 7) {
        length += static_cast<char>((rest & 0x7F) | (rest >= 0x80 ? 0x80 : 0));
        if (rest < 0x80) break;
    }
    return FromHex("0001000000ffffffff01000000000000000601000000") + length + base64 + FromHex("0b");
}
// Encrypted with the default settings: the fresh Score, and a 32-byte Score.
const std::string FreshScoreBase64 = "RbxQ5PKvaD/83rqBMyBzTWYOdYkMykkl9upG1Jbz32A=";
const std::string Score32Base64 = "U6FlO67BggsGob0HAmcTpqsF7J+yEE4PG1nzdbEaTEc="; // {"score":12345,"name":"abcdefg"}
// The same 32-byte JSON under another password, salt and vector.
const std::string Score32OtherKeyBase64 = "g+9OhVqf71E6rgT5H0wuXaXCNWK/AsHip+fd4aATqfQ=";

const std::string UnreadableLine = "Can't deserialize, file format not found.\nAttemping create another file. \n";

class FileTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        Score::Unload();
        Outer::Data::Unload();
    }
    void TearDown() override {
        RecordTest::TearDown();
        Score::Unload();
        Outer::Data::Unload();
        Vorl::detail::fileWriteHookForTests = nullptr;
    }
    // A later run: the shared records are forgotten and the relay is gone.
    void NextRun() {
        Engine::Application::ResetForTests();
        Score::Unload();
        Outer::Data::Unload();
        Vorl::Prefs::Unload();
        logLines.clear();
    }
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : logLines)
            if (line.starts_with(prefix)) found.push_back(line);
        return found;
    }
};

} // namespace

TEST_F(FileTest, FirstUseCreatesTheFileWithDefaultsAndOpensItOnce) {
    UseDevice(LogType::Info);
    Score* score = Score::instance();
    EXPECT_EQ(ReadData(ScoreFile), FreshScoreJson) << "written before the caller gets the record";
    EXPECT_EQ(score->path(), PathOf(ScoreFile).string());
    EXPECT_EQ(Score::instance(), score);
    EXPECT_EQ(logLines,
              (std::vector<std::string>{"<color=#0000ffff>----------FileDelegate---------- Initialized.</color>",
                                        "File Openned.\n" + PathOf(ScoreFile).string()}));
    Vorl::FileDelegate& relay = *Vorl::FileDelegate::instance();
    EXPECT_EQ(relay.Object().GetScene(), &Engine::SceneManager::PersistentScene());
    ASSERT_EQ(relay.openedFiles.size(), 1u);
    EXPECT_EQ(relay.openedFiles[0].path, score->path());
    EXPECT_EQ(relay.openedFiles[0].jsonData, FreshScoreJson);

    Outer::Data::instance();
    EXPECT_EQ(ReadData(DataFile), R"({"on":true})") << "a nested record's file name carries a +";
}

TEST_F(FileTest, PlainFilesReadLenientlyWithOrWithoutAByteOrderMark) {
    struct Case {
        const char* what;
        std::string content;
        int score;
        const char* name;
    };
    const Case cases[] = {
        {"empty object", "{}", 0, "nobody"},
        {"unknown member", R"({"score":4,"level":9})", 4, "nobody"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         R"({"name":"ann"})",
         0, "ann"},
        {"all members", R"({"name":"bo","score":-2})", -2, "bo"},
    };
    for (const Case& c : cases) {
        NextRun();
        WriteData(ScoreFile, c.content);
        const Score& score = *Score::instance();
        EXPECT_EQ(score.score, c.score) << c.what;
        EXPECT_EQ(score.name, c.name) << c.what;
        EXPECT_EQ(ReadData(ScoreFile), c.content) << c.what << ": opening a readable file does not rewrite it";
    }
}

TEST_F(FileTest, EncryptedFileIsTheStreamOfTheBase64OfTheCipherText) {
    UseDevice(LogType::None, SaveEvent::OnQuit, true);
    Score& score = *Score::instance();
    EXPECT_EQ(ReadData(ScoreFile), Framed(FreshScoreBase64));
    score.score = 12345;
    score.name = "abcdefg";
    ASSERT_TRUE(Score::Save());
    EXPECT_EQ(ReadData(ScoreFile), Framed(Score32Base64));

    NextRun();
    EXPECT_EQ(Score::instance()->score, 12345);
    EXPECT_EQ(Score::instance()->name, "abcdefg");
}

TEST_F(FileTest, OpeningTheSamePathAgainReadsANewRecordButOnlyTheFirstIsSaved) {
    Score& first = *Score::instance();
    WriteData(ScoreFile, R"({"score":7})");
    const std::shared_ptr<Score> second = Vorl::File::Open<Score>("");
    EXPECT_EQ(second->score, 7);
    EXPECT_NE(second.get(), &first);
    EXPECT_EQ(Vorl::FileDelegate::instance()->openedFiles.size(), 1u);
    first.score = 1;
    second->score = 2;
    Engine::Application::Quit();
    EXPECT_EQ(ReadData(ScoreFile), R"({"score":1,"name":"nobody"})");
}

TEST_F(FileTest, UnreadableFilesAreKeptAsideAndReplacedByAFreshRecord) {
    struct Case {
        const char* what;
        bool encrypt;
        std::string content;
        const char* reason; // start of the failure's message
    };
    const Case cases[] = {
        {"empty plain file", false, "", "the file holds no record"},
        {"empty encrypted file", true, "", "the stream is empty"},
        {"cut stream", true, Framed(Score32Base64).substr(0, 40), "the stream is cut short"},
        {"another root object", true, FromHex("0001000000ffffffff0100000000000000080805000000") + FromHex("0b"),
         "the root object is not a string"},
        {"bad Base64", true, Framed("U6FlO67B*gsGob0H"), "the text is not valid Base64"},
        {"another key", true, Framed(Score32OtherKeyBase64), ""},
        {"bad JSON", false, R"({"score":12,)", ""},
        {"a member of the wrong type", false, R"({"score":"twelve"})", "score: "},
        {"a plain file read encrypted", true, R"({"score":12})", "the stream does not start"},
        {"an encrypted file read plain", false, Framed(Score32Base64), ""},
        {"JSON nested a million levels deep", false,
         R"({"score":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}", "the text nests"},
        {"JSON nested a million levels deep, encrypted", true,
         Framed(Vorl::Cryptography::Encrypt(R"({"name":)" + std::string(100000, '{') + "}").value_or("")),
         "the text nests"},
    };
    for (const Case& c : cases) {
        for (const bool errorFlag : {true, false}) {
            NextRun();
            UseDevice(errorFlag ? LogType::Error : LogType::None, SaveEvent::OnQuit, c.encrypt);
            WriteData(ScoreFile, c.content);
            const Score& score = *Score::instance();
            EXPECT_EQ(score.score, 0) << c.what;
            EXPECT_EQ(score.name, "nobody") << c.what;
            EXPECT_EQ(ReadData(ScoreFile), c.encrypt ? Framed(FreshScoreBase64) : FreshScoreJson) << c.what;
            EXPECT_EQ(ReadData(ScoreFile + ".unreadable"), c.content) << c.what << ": the old bytes are kept aside";
            std::filesystem::remove(PathOf(ScoreFile + ".unreadable"));
            EXPECT_EQ(Vorl::File::TakeNotice(), "Your saved progress could not be read; a copy was kept.") << c.what;
            EXPECT_EQ(Vorl::File::TakeNotice(), "") << "told once";
            const std::vector<std::string> lines = LinesStartingWith("Can't deserialize");
            if (!errorFlag) {
                EXPECT_TRUE(lines.empty()) << c.what;
                continue;
            }
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_TRUE(lines[0].starts_with(UnreadableLine + c.reason)) << c.what << " logged: " << lines[0];
            EXPECT_GT(lines[0].size(), UnreadableLine.size()) << c.what << ": the failure's message follows";
        }
    }
}

TEST_F(FileTest, ANewerBuildsFileIsLeftAsItIsAndThisRunPlaysOnAFreshRecord) {
    struct Case {
        const char* what;
        bool encrypt;
        std::string content;
        Vorl::FileState state;
        int count; // the record this run plays on
    };
    const std::string newer = R"({"version":2,"count":7,"more":[1,2]})";
    const Case cases[] = {
        {"this build's version", false, R"({"version":1,"count":7})", Vorl::FileState::Read, 7},
        {"a newer version, plain", false, newer, Vorl::FileState::Newer, 0},
        {"a newer version, encrypted", true, Framed(Vorl::Cryptography::Encrypt(newer).value_or("")),
         Vorl::FileState::Newer, 0},
    };
    for (const Case& c : cases) {
        NextRun();
        UseDevice(LogType::Error, SaveEvent::OnPause, c.encrypt);
        WriteData("(Tests.Versioned).ea", c.content);
        Vorl::FileOpening opening;
        const std::shared_ptr<Versioned> record = Vorl::File::Open<Versioned>("", &opening);
        EXPECT_EQ(opening.state, c.state) << c.what;
        EXPECT_EQ(record->count, c.count) << c.what;
        EXPECT_EQ(record->version, 1) << c.what;
        record->count = 9;
        Engine::Application::SetPaused(true);
        Engine::Application::SetPaused(false);
        Engine::Application::Quit();
        if (c.state == Vorl::FileState::Read) {
            EXPECT_EQ(ReadData("(Tests.Versioned).ea"), R"({"version":1,"count":9})") << c.what;
            continue;
        }
        EXPECT_EQ(ReadData("(Tests.Versioned).ea"), c.content) << c.what << ": the newer file was written over";
        EXPECT_FALSE(opening.problem.empty()) << c.what;
        EXPECT_EQ(LinesStartingWith(PathOf("(Tests.Versioned).ea").string() + " was written by a newer version").size(),
                  1u)
            << c.what;
    }
}

TEST_F(FileTest, SwitchingTheFormatBetweenRunsReplacesEveryRecordOnce) {
    UseDevice(LogType::Error);
    Score::instance()->score = 3;
    Outer::Data::instance()->on = false;
    Engine::Application::Quit();

    NextRun();
    UseDevice(LogType::Error, SaveEvent::OnQuit, true);
    EXPECT_EQ(Score::instance()->score, 0);
    EXPECT_TRUE(Outer::Data::instance()->on);
    EXPECT_EQ(LinesStartingWith("Can't deserialize").size(), 2u);
    Score::instance()->score = 4;
    Engine::Application::Quit();

    NextRun();
    EXPECT_EQ(Score::instance()->score, 4) << "read back in the new format";
    EXPECT_TRUE(LinesStartingWith("Can't deserialize").empty());
}

// Which event writes what, and in which order, for both save settings.
TEST_F(FileTest, SavePointsFollowTheSaveEventAndTheOrderOfFirstOpening) {
    enum class Raise { Pause, Resume, Quit };
    struct Case {
        SaveEvent saveEvent;
        Raise raise;
        const char* label; // nullptr: nothing is written
    };
    const Case cases[] = {
        {SaveEvent::OnQuit, Raise::Pause, nullptr},   {SaveEvent::OnQuit, Raise::Resume, nullptr},
        {SaveEvent::OnQuit, Raise::Quit, "quit"},     {SaveEvent::OnPause, Raise::Pause, "pause"},
        {SaveEvent::OnPause, Raise::Resume, nullptr}, {SaveEvent::OnPause, Raise::Quit, "quit"},
    };
    for (const Case& c : cases) {
        NextRun();
        std::filesystem::remove_all(dataFolder); // a fresh install each time
        UseDevice(LogType::Info, c.saveEvent);
        // Opened in this order: the nested record first, then the score, then the prefs.
        Outer::Data::instance()->on = false;
        Score::instance()->score = 5;
        Vorl::Prefs::instance()->Int.InitKey("k", 1);
        if (c.raise == Raise::Resume) Engine::Application::SetPaused(true);
        // Files as they stand just before the event, and as they stand when each line is logged.
        const std::string before[] = {ReadData(DataFile), ReadData(ScoreFile), ReadData("(Vorl.Prefs).ea")};
        std::vector<std::string> contentAtLine;
        const int sink = Engine::Log::AddSink([&](Engine::LogLevel, const std::string& line) {
            if (line.starts_with("File saved")) contentAtLine.push_back(ReadData(ScoreFile));
        });
        logLines.clear();
        switch (c.raise) {
        case Raise::Pause: Engine::Application::SetPaused(true); break;
        case Raise::Resume: Engine::Application::SetPaused(false); break;
        case Raise::Quit: Engine::Application::Quit(); break;
        }
        Engine::Log::RemoveSink(sink);

        const std::string after[] = {ReadData(DataFile), ReadData(ScoreFile), ReadData("(Vorl.Prefs).ea")};
        if (!c.label) {
            EXPECT_TRUE(logLines.empty()) << static_cast<int>(c.raise);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], before[i]) << static_cast<int>(c.raise);
            continue;
        }
        const std::string label = c.label;
        EXPECT_EQ(logLines,
                  (std::vector<std::string>{"File saved, event " + label + "\n" + PathOf(DataFile).string(),
                                            "File saved, event " + label + "\n" + PathOf(ScoreFile).string(),
                                            "File saved, event " + label + "\n" + PathOf("(Vorl.Prefs).ea").string()}));
        EXPECT_EQ(after[0], R"({"on":false})") << label;
        EXPECT_EQ(after[1], R"({"score":5,"name":"nobody"})") << label;
        EXPECT_NE(after[2].find(R"("Int":{"Keys":["k"],"Values":[1]})"), std::string::npos) << label;
        ASSERT_EQ(contentAtLine.size(), 3u);
        EXPECT_EQ(contentAtLine[1], FreshScoreJson) << "the line is written before the file";
    }
}

TEST_F(FileTest, SecretsNeverReachTheLog) {
    UseDevice(LogType::Info | LogType::Error, SaveEvent::OnPause, true);
    WriteData(ScoreFile, Framed(Score32OtherKeyBase64));
    Score::instance()->score = 9;
    Engine::Application::SetPaused(true);
    device().viKey = "short";
    Engine::Application::Quit(); // fails to encrypt, and says why
    ASSERT_FALSE(logLines.empty());
    for (const std::string& line : logLines)
        for (const std::string secret : {"11110000111100001111", "000011110000111100", "1111000011110000", "short"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(FileTest, AFailedWriteIsLoggedAndLeavesNoTemporaryFile) {
    Score& score = *Score::instance();
    score.score = 8;
    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* reason;
    };
    std::filesystem::create_directories(PathOf("a folder"));
    const Case cases[] = {
        {"a folder that does not exist", PathOf("missing") / "x.ea", "the temporary file could not be created"},
        {"a folder in the way", PathOf("a folder"), "replacing the file failed"},
    };
    for (const Case& c : cases) {
        logLines.clear();
        score.path(c.path.string());
        EXPECT_FALSE(Score::Save()) << c.what;
        ASSERT_EQ(logLines.size(), 1u) << c.what;
        EXPECT_TRUE(logLines[0].starts_with("Could not save " + c.path.string() + ": " + c.reason)) << logLines[0];
        EXPECT_EQ(score.score, 8) << "the record in memory stays";
    }
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
        others += entry.path().filename() != ScoreFile && entry.path().filename() != "a folder";
    EXPECT_EQ(others, 0) << "the temporary file is removed";
}

// A save that fails halfway (the file size limit stops the write) keeps the previous file.
TEST_F(FileTest, AWriteThatFailsHalfwayLeavesThePreviousFileWhole) {
    UseDevice(LogType::Error, SaveEvent::OnQuit, true);
    Score::instance()->score = 12345;
    Score::instance()->name = "abcdefg";
    ASSERT_TRUE(Score::Save());
    const std::string previous = ReadData(ScoreFile);
    Score::instance()->name = std::string(200, 'x');

    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit limit{}, saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 64; // fewer bytes than the new stream, more than half of the old
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    logLines.clear();
    const bool written = Score::Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_FALSE(written);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "Could not save " + PathOf(ScoreFile).string() + ": write failed: File too large");
    EXPECT_EQ(ReadData(ScoreFile), previous);
    EXPECT_EQ(StrayFiles(ScoreFile), 0);
    NextRun();
    UseDevice(LogType::Error, SaveEvent::OnQuit, true);
    EXPECT_EQ(Score::instance()->name, "abcdefg") << "the next run reads the previous save";
}

// The process dies in the middle of writing the new content: the old file stays whole and the
// next run reads it.
TEST_F(FileTest, AProcessKilledWhileSavingLeavesThePreviousFileWhole) {
    UseDevice(LogType::Error, SaveEvent::OnQuit, true);
    Score::instance()->score = 12345;
    Score::instance()->name = "abcdefg";
    ASSERT_TRUE(Score::Save());
    const std::string previous = ReadData(ScoreFile);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Vorl::detail::fileWriteHookForTests = [] { ::raise(SIGKILL); };
        Score::instance()->name = "a much longer name than before, to be cut";
        Engine::Application::Quit();
        ::_exit(3); // not reached: the write kills the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died inside the write";

    EXPECT_EQ(ReadData(ScoreFile), previous);
    EXPECT_EQ(StrayFiles(ScoreFile), 1) << "the cut temporary file";
    NextRun();
    UseDevice(LogType::Error, SaveEvent::OnQuit, true);
    EXPECT_EQ(Score::instance()->name, "abcdefg");
    EXPECT_TRUE(LinesStartingWith("Can't deserialize").empty());
    EXPECT_EQ(StrayFiles(ScoreFile), 0) << "the next open clears it away";
}

// Runs `work` with the permissions of an ordinary user: root reads every file whatever its mode
// bits, so as root the effective user is switched to "nobody" for the time of the work (the
// data folder is opened to everyone first). False when the switch is not allowed here.
bool AsOrdinaryUser(const std::filesystem::path& folder, const std::function<void()>& work) {
    if (::geteuid() != 0) {
        work();
        return true;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    if (::setegid(65534) != 0) return false;
    if (::seteuid(65534) != 0) {
        [[maybe_unused]] const int restored = ::setegid(0);
        return false;
    }
    work();
    const bool back = ::seteuid(0) == 0 && ::setegid(0) == 0;
    if (!back) std::abort(); // the rest of the run would not be root any more
    return true;
}

// A file the system cannot read may be whole: it is never deleted. It is moved aside under a
// clear name, a fresh record takes its place (and is what the quit saves), and the log says so.
TEST_F(FileTest, FilesThatCannotBeReadAreKeptAsideAndNeverDeleted) {
    enum class Make { Folder, IoError, NoPermission };
    struct Case {
        const char* what;
        Make make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder in its place", Make::Folder, "a folder is in its place"},
        {"an I/O error on reading", Make::IoError, "the file could not be read: Input/output error"},
        {"no permission to read", Make::NoPermission, "the file could not be opened: Permission denied"},
    };
    for (const Case& c : cases) {
        for (const bool encrypt : {false, true}) {
            NextRun();
            std::filesystem::remove_all(dataFolder);
            std::filesystem::create_directories(dataFolder);
            UseDevice(LogType::None, SaveEvent::OnQuit, encrypt);
            switch (c.make) {
            case Make::Folder:
                std::filesystem::create_directories(PathOf(ScoreFile));
                WriteData(ScoreFile + "/inside", "kept");
                break;
            // Reading the start of a process's own memory fails with EIO, like a bad sector.
            case Make::IoError: std::filesystem::create_symlink("/proc/self/mem", PathOf(ScoreFile)); break;
            case Make::NoPermission:
                WriteData(ScoreFile, R"({"score":5})");
                std::filesystem::permissions(PathOf(ScoreFile), std::filesystem::perms::none);
                break;
            }
            const Score* score = nullptr;
            auto open = [&] { score = Score::instance(); };
            if (c.make != Make::NoPermission) open();
            else if (!AsOrdinaryUser(dataFolder, open))
                GTEST_SKIP() << "cannot switch to an ordinary user here";
            const std::string label = std::string(c.what) + (encrypt ? ", encrypted" : ", plain");
            EXPECT_EQ(score->score, 0) << label;
            const std::string aside = ScoreFile + ".unreadable";
            ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(PathOf(aside)))) << label;
            const std::vector<std::string> lines = LinesStartingWith("Could not read");
            ASSERT_EQ(lines.size(), 1u) << label;
            EXPECT_EQ(lines[0], "Could not read " + PathOf(ScoreFile).string() + " (" + c.reason + "); kept it as " +
                                    PathOf(aside).string() + " and started a fresh record.")
                << label;
            Score::instance()->score = 6;
            Engine::Application::Quit();
            NextRun();
            UseDevice(LogType::None, SaveEvent::OnQuit, encrypt);
            EXPECT_EQ(Score::instance()->score, 6) << label << ": the fresh record was saved in its place";
            switch (c.make) {
            case Make::Folder: EXPECT_EQ(ReadData(aside + "/inside"), "kept") << label; break;
            case Make::IoError: EXPECT_EQ(std::filesystem::read_symlink(PathOf(aside)), "/proc/self/mem"); break;
            case Make::NoPermission: EXPECT_EQ(ReadData(aside), R"({"score":5})") << label; break;
            }
        }
    }
}

// A second file that cannot be read does not take the first one's place aside.
TEST_F(FileTest, EachUnreadableFileKeptAsideGetsItsOwnName) {
    for (int run = 1; run <= 3; ++run) {
        NextRun();
        Score::Unload();
        std::filesystem::remove(PathOf(ScoreFile));
        std::filesystem::create_directories(PathOf(ScoreFile) / std::to_string(run));
        EXPECT_EQ(Score::instance()->score, 0);
    }
    EXPECT_TRUE(std::filesystem::exists(PathOf(ScoreFile + ".unreadable") / "1"));
    EXPECT_TRUE(std::filesystem::exists(PathOf(ScoreFile + ".unreadable-2") / "2"));
    EXPECT_TRUE(std::filesystem::exists(PathOf(ScoreFile + ".unreadable-3") / "3"));
}

// The device settings say how files are written. Without them (missing, or with a field that
// cannot be read) a file that does not decode may be whole in the real format: it is left
// where it is, this run plays on a fresh record, and the quit does not write over it.
TEST_F(FileTest, WithoutTrustworthyDeviceSettingsFilesThatDoNotDecodeAreLeftInPlace) {
    struct Case {
        const char* what;
        const char* asset; // nullptr: no Device asset
    };
    const Case cases[] = {
        {"no device settings", nullptr},
        {"device settings that are not JSON", "{\"encrypt\":"},
        {"one field of the wrong type", R"({"encrypt":"yes"})"},
    };
    for (const Case& c : cases) {
        NextRun();
        WriteData(ScoreFile, Framed(Score32Base64));
        const std::filesystem::path asset = Engine::Resources::Root() / "Device.json";
        if (c.asset) std::ofstream(asset) << c.asset;
        else
            std::filesystem::remove(asset);
        Vorl::Device::Unload();
        EXPECT_FALSE(Vorl::Device::instance()->intact()) << c.what;
        EXPECT_EQ(Score::instance()->score, 0) << c.what;
        Score::instance()->score = 1;
        Engine::Application::Quit();
        EXPECT_EQ(ReadData(ScoreFile), Framed(Score32Base64)) << c.what << ": neither deleted nor saved over";
        ASSERT_EQ(LinesStartingWith("Could not read").size(), 1u) << c.what;
        EXPECT_NE(LinesStartingWith("Could not read")[0].find("device settings"), std::string::npos);
        EXPECT_NE(LinesStartingWith("Could not read")[0].find("left it in place"), std::string::npos);

        NextRun();
        std::ofstream(asset) << R"({"encrypt":true})";
        Vorl::Device::Unload();
        EXPECT_EQ(Score::instance()->score, 12345) << c.what << ": read again once the settings are back";
    }
}

// What the format's own readers accept is a whole save: bytes after the stream's end, and a
// Base64 text wrapped into lines.
TEST_F(FileTest, EncryptedFilesReadAsTheFormatsReadersReadThem) {
    std::string wrapped = Score32Base64;
    wrapped.insert(20, "\r\n");
    wrapped.insert(10, "\n");
    const std::string accepted[] = {Framed(Score32Base64) + std::string(16, '\0'), Framed(Score32Base64) + "tail",
                                    Framed(wrapped)};
    for (const std::string& content : accepted) {
        NextRun();
        UseDevice(LogType::Error, SaveEvent::OnQuit, true);
        WriteData(ScoreFile, content);
        EXPECT_EQ(Score::instance()->score, 12345);
        EXPECT_EQ(ReadData(ScoreFile), content) << "not rewritten";
        EXPECT_TRUE(LinesStartingWith("Can't deserialize").empty());
    }
}

// Typed preference sections whose two lists differ in length are damaged content: replaced as
// such, never accepted to throw on a later read.
TEST_F(FileTest, PreferenceSectionsWithUnevenListsAreDamagedContent) {
    UseDevice(LogType::Error);
    WriteData("(Vorl.Prefs).ea", R"({"Int":{"Keys":["a","b"],"Values":[1]},"String":{"Keys":["s"],"Values":["x"]}})");
    EXPECT_EQ(Vorl::Prefs::GetInt("b", 4), 4);
    EXPECT_FALSE(Vorl::Prefs::HasKey("s")) << "a fresh record";
    ASSERT_EQ(LinesStartingWith("Can't deserialize").size(), 1u);
    EXPECT_NE(LinesStartingWith("Can't deserialize")[0].find("Int: Keys has 2 entries but Values 1"), std::string::npos)
        << LinesStartingWith("Can't deserialize")[0];
}

// Records saved together never disagree: a run killed between writing the two leaves the
// journal, and the next open in the folder finishes the save before anything is read. A
// record whose file is kept as it is (a newer build's) is never written by SaveNow.
TEST_F(FileTest, RecordsSavedTogetherAreFinishedByTheNextOpenAfterAKill) {
    UseDevice(LogType::Error, SaveEvent::OnQuit, true);
    Score::instance()->score = 1;
    Outer::Data::instance()->on = true;
    ASSERT_TRUE(Vorl::File::SaveNow(*Score::instance(), *Outer::Data::instance()));
    EXPECT_FALSE(Exists(Vorl::File::JournalName)) << "gone once both are written";
    const std::string scoreBefore = ReadData(ScoreFile), dataBefore = ReadData(DataFile);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first record is written whole; the process dies halfway through the second.
        static int writes = 0;
        Vorl::detail::fileWriteHookForTests = [] {
            if (++writes == 2) ::raise(SIGKILL);
        };
        Score::instance()->score = 2;
        Outer::Data::instance()->on = false;
        Vorl::File::SaveNow(*Score::instance(), *Outer::Data::instance());
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died inside the second write";
    EXPECT_NE(ReadData(ScoreFile), scoreBefore) << "the first record was written";
    EXPECT_EQ(ReadData(DataFile), dataBefore) << "the second was not";
    ASSERT_TRUE(Exists(Vorl::File::JournalName));

    NextRun();
    UseDevice(LogType::Error, SaveEvent::OnQuit, true);
    EXPECT_FALSE(Outer::Data::instance()->on) << "the second record, finished from the journal";
    EXPECT_EQ(Score::instance()->score, 2);
    EXPECT_FALSE(Exists(Vorl::File::JournalName));
    EXPECT_EQ(LinesStartingWith("The last run ended in the middle of saving").size(), 1u);

    // A journal that is damaged changes nothing and is kept aside.
    NextRun();
    WriteData(Vorl::File::JournalName, R"({"files":[{"name":"../outside.ea","content":"AAAA"}]})");
    UseDevice(LogType::Error, SaveEvent::OnQuit, true);
    EXPECT_EQ(Score::instance()->score, 2);
    EXPECT_TRUE(Exists(std::string(Vorl::File::JournalName) + ".unreadable"));
    EXPECT_FALSE(std::filesystem::exists(dataFolder.parent_path() / "outside.ea"));

    // SaveNow leaves a file that this run does not save over as it is.
    NextRun();
    UseDevice(LogType::Error);
    WriteData("(Tests.Versioned).ea", R"({"version":2,"count":7})");
    const std::shared_ptr<Versioned> newer = Vorl::File::Open<Versioned>();
    newer->count = 1;
    EXPECT_TRUE(Vorl::File::SaveNow(*newer));
    EXPECT_EQ(ReadData("(Tests.Versioned).ea"), R"({"version":2,"count":7})");
}
