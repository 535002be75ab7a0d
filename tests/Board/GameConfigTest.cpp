// The game settings asset read from damaged or out-of-range text: good fields are kept, a bad
// one keeps its default and is named, and values play cannot use are put in range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Board/GameConfig.h"
#include "Engine/Resources.h"
#include "EngineFixture.h"

namespace {

// Writes small settings files to a temporary resource folder and checks what GameConfig makes of
// them. Each Load drops the current instance and the log, writes a new file and reads it through
// instance(), so a test sees the values and log lines of that one read. The resource root and the
// loaded instance are shared by the whole process, which is why SetUp and TearDown swap the root
// and unload around each test.
class GameConfigTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        _folder = std::filesystem::temp_directory_path() / ("slidepaint-gameconfig-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder);
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(_folder);
        // An instance left by an earlier test would otherwise be returned in place of this
        // folder's file.
        GameConfig::Unload();
    }
    void TearDown() override {
        GameConfig::Unload();
        Engine::Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_folder);
        EngineTest::TearDown();
    }
    // Takes the fields inside "data" without the outer braces. The result refers into the current
    // instance, so finish with it before the next Load unloads that instance.
    const GameConfig::Data& Load(const std::string& data) {
        GameConfig::Unload();
        logLines.clear();
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // instance() reads the file.
        std::ofstream(_folder / "GameConfig.json") << R"({"data":{)" << data << "}}";
        return GameConfig::instance()->data;
    }

private:
    std::filesystem::path _folder, _previousRoot;
};

} // namespace

TEST_F(GameConfigTest, ABadlyTypedFieldKeepsItsDefaultAndTheOthersAreRead) {
    const GameConfig::Data& data = Load(R"("paintColors":[{"r":1,"g":0,"b":0,"a":1},{"r":0,"g":1,"b":0,"a":1}],)"
                                        R"("maxLevel":"two hundred","repeatLevel":7,"levelCompletedLabel":"WON #")");
    ASSERT_EQ(data.paintColors.size(), 2u) << "the paint colours survive a bad field elsewhere";
    EXPECT_EQ(data.paintColors[1].g, 1.0f);
    EXPECT_EQ(data.maxLevel, 200);
    EXPECT_EQ(data.repeatLevel, 7);
    EXPECT_EQ(data.levelCompletedLabel, "WON #");
    EXPECT_EQ(logLines, (std::vector<std::string>{"Settings asset \"GameConfig\": data.maxLevel: expected a number, "
                                                  "found string; keeping the default of that field."}));

    // One colour with a bad channel keeps the rest of the list, and that colour's other channels.
    const GameConfig::Data& colours = Load(R"("paintColors":[{"r":"red","g":0.5,"b":0,"a":1},7,{"r":0.25}])");
    // Three entries become two: the 7 is not an object and is dropped, so the colour after it
    // moves up to index 1.
    ASSERT_EQ(colours.paintColors.size(), 2u);
    EXPECT_EQ(colours.paintColors[0].g, 0.5f);
    EXPECT_EQ(colours.paintColors[1].r, 0.25f);
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(GameConfigTest, ValuesPlayCannotUseArePutInRangeAndNamed) {
    struct Case {
        const char* field;
        const char* given;
        float kept;
        const char* line; // nullptr: in range, nothing said
    };
    const Case cases[] = {
        {"maxLevel", "-5", 1, "data.maxLevel -5 is out of range (1..100000); using 1."},
        {"maxLevel", "0", 1, "data.maxLevel 0 is out of range (1..100000); using 1."},
        {"maxLevel", "2147483647", 100000, "data.maxLevel 2147483647 is out of range (1..100000); using 100000."},
        {"maxLevel", "200", 200, nullptr},
        {"drawCellDuration", "1e30", 10, "data.drawCellDuration 1e+30 is out of range (0..10); using 10."},
        {"drawCellDuration", "-1", 0, "data.drawCellDuration -1 is out of range (0..10); using 0."},
        {"drawCellDuration", "0.4", 0.4f, nullptr},
        {"drawCellHeight", "-1e30", -10, "data.drawCellHeight -1e+30 is out of range (-10..10); using -10."},
        {"repeatAmount", "-3", 0, "data.repeatAmount -3 is out of range (0..2147483647); using 0."},
        {"adsFrequencySeconds", "-30", 0, "data.adsFrequencySeconds -30 is out of range"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.field) + " " + c.given;
        // Builds one field, such as "maxLevel":-5, so any log line comes from that field.
        const GameConfig::Data& data = Load("\"" + std::string(c.field) + "\":" + c.given);
        // The last branch takes any name not listed, so a case for another field needs a branch of
        // its own.
        const float value = std::string(c.field) == "maxLevel"           ? static_cast<float>(data.maxLevel)
                            : std::string(c.field) == "drawCellDuration" ? data.drawCellDuration
                            : std::string(c.field) == "drawCellHeight"   ? data.drawCellHeight
                            : std::string(c.field) == "repeatAmount"     ? static_cast<float>(data.repeatAmount)
                                                                         : data.adsFrequencySeconds;
        EXPECT_FLOAT_EQ(value, c.kept) << label;
        // intact() must be false exactly when a correction is logged.
        EXPECT_EQ(GameConfig::instance()->intact(), c.line == nullptr) << label;
        if (!c.line) {
            EXPECT_TRUE(logLines.empty()) << label << ": " << logLines[0];
            continue;
        }
        ASSERT_EQ(logLines.size(), 1u) << label;
        // Only the start is compared, which lets the adsFrequencySeconds case leave out its upper
        // bound.
        EXPECT_TRUE(logLines[0].starts_with(std::string("Settings asset \"GameConfig\": ") + c.line))
            << label << ": " << logLines[0];
    }
}
