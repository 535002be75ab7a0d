// Reading resource texts: which file a name finds, and the buffer-reusing read a board build
// uses agreeing with the plain one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/Resources.h"

namespace fs = std::filesystem;

namespace {

// Checks that two ways of loading a text by name, one returning an optional string and one filling
// the caller's string, agree on which file is found and what it holds. Each test has a folder
// named by process id, which SetUp makes the resource root and TearDown deletes after putting the
// former root back. Files are written relative to that folder and then loaded by name.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = Engine::Resources::Root();
        _root = fs::temp_directory_path() / ("slidepaint-resources-test-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "Levels");
        Engine::Resources::SetRoot(_root);
    }
    void TearDown() override {
        Engine::Resources::SetRoot(_saved);
        fs::remove_all(_root);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a load follows.
        std::ofstream(_root / name, std::ios::binary | std::ios::trunc) << text;
    }
    fs::path _root, _saved;
};

} // namespace

TEST_F(ResourcesTest, TheReusedBufferReadFindsWhatThePlainReadFinds) {
    struct Case {
        const char* what;
        const char* name;
    };
    Write("Levels/both.txt", "from txt");
    Write("Levels/both.json", "from json");
    Write("Levels/json.json", std::string(5000, 'j')); // longer than a first read's buffer
    Write("Levels/exact", "exact name");
    Write("Levels/empty.txt", "");
    fs::create_directories(_root / "Levels/folder.txt"); // a folder is no file
    Write("Levels/folder.json", "beside the folder");
    // One string serves all rows and starts filled, so leftovers would show: the 5000 characters
    // of the json row must shrink to the ten of "exact name".
    std::string text = "left over from before";
    for (const Case& c : {Case{"txt first", "Levels/both"}, Case{"json", "Levels/json"}, Case{"exact", "Levels/exact"},
                          Case{"short after long", "Levels/both"}, Case{"empty file", "Levels/empty"},
                          Case{"folder skipped", "Levels/folder"}, Case{"missing", "Levels/none"}}) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> plain = Engine::Resources::LoadText(c.name);
        EXPECT_EQ(Engine::Resources::LoadTextInto(c.name, text), plain.has_value());
        // An empty file and a missing one both leave the string empty; only the returned bool,
        // checked above, tells them apart.
        EXPECT_EQ(text, plain.value_or(""));
    }
}

TEST_F(ResourcesTest, AFileChangedBetweenReadsIsReadAsItIsNow) {
    std::string text;
    Write("Levels/1.txt", std::string(3000, 'a'));
    ASSERT_TRUE(Engine::Resources::LoadTextInto("Levels/1", text));
    EXPECT_EQ(text, std::string(3000, 'a'));
    Write("Levels/1.txt", "b");
    ASSERT_TRUE(Engine::Resources::LoadTextInto("Levels/1", text));
    EXPECT_EQ(text, "b");
    fs::remove(_root / "Levels/1.txt");
    EXPECT_FALSE(Engine::Resources::LoadTextInto("Levels/1", text));
    EXPECT_TRUE(text.empty());
}
