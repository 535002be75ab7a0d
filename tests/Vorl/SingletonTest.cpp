// The singleton bases: where each instance comes from and what a second one does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "EngineFixture.h"
#include "Vorl/ManagerSingleton.h"
#include "Vorl/MonoSingleton.h"
#include "Vorl/ScriptableSingleton.h"
#include "Vorl/Scripton.h"
#include "Vorl/Singleton.h"

using namespace Engine;

namespace {

// Each type passes itself to its base template, which gives it an instance of its own, apart from
// those of the other types here.
struct Board : Vorl::Singleton<Board> {};
struct Keeper : Vorl::ManagerSingleton<Keeper> {
    int creations = 0;
    void OnCreate() override {
        // An override replaces the base's OnCreate, so it must be called by hand; otherwise the
        // base's handling of the first instance and its copies would be skipped.
        ManagerSingleton::OnCreate();
        ++creations;
    }
};
struct Relay : Vorl::Scripton<Relay> {};
struct Lonely : MonoSingleton<Lonely> {};

// Fields links the JSON names to the members. A key in the asset that is not listed there is
// ignored, and a listed one missing from the asset keeps its initial value.
struct Tuning : Vorl::ScriptableSingleton<Tuning> {
    int speed = 3;
    std::string title = "none";
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("title", title);
    }
};

class SingletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folders.
        _folder = std::filesystem::temp_directory_path() / ("slidepaint-singletons-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder);
        _previousRoot = Resources::Root();
        Resources::SetRoot(_folder);
        // The loaded settings outlive a test, so they are dropped here; the next access then reads
        // from the new root.
        Tuning::Unload();
    }
    void TearDown() override {
        Tuning::Unload();
        Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_folder);
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next line can load it.
    void WriteAsset(const std::string& name, const std::string& text) { std::ofstream(_folder / name) << text; }

private:
    std::filesystem::path _folder, _previousRoot;
};

} // namespace

TEST_F(SingletonTest, SceneSingletonIsTheNewestAndGoesStaleAfterASceneLoad) {
    // The function only describes the scene; its objects are created when the scene is loaded.
    SceneManager::Register("A", [] {
        SceneObject::Create("first")->AddComponent<Board>();
        SceneObject::Create("second")->AddComponent<Board>();
    });
    SceneManager::Register("B", [] {});
    SceneManager::LoadSceneNow("A");
    ASSERT_TRUE(Board::instance);
    EXPECT_EQ(Board::instance->Object().Name(), "second");
    SceneManager::LoadSceneNow("B");
    // No new Board exists in scene B to replace the old one. The reference tests false because its
    // object went with scene A, so code must check it after a load.
    EXPECT_FALSE(Board::instance);
}

TEST_F(SingletonTest, ManagerSingletonKeepsTheFirstAcrossLoadsAndCopiesDestroyThemselves) {
    SceneManager::Register("A", [] {
        SceneObject::Create("first")->AddComponent<Keeper>();
        SceneObject::Create("copy")->AddComponent<Keeper>();
    });
    SceneManager::Register("B", [] { SceneObject::Create("later copy")->AddComponent<Keeper>(); });
    SceneManager::LoadSceneNow("A");
    // The copy is gone only once a frame has run, so searching for it straight after the load
    // could still find it.
    RunFrames(1);
    ASSERT_TRUE(Keeper::instance);
    Ref<Keeper> first = Keeper::instance;
    EXPECT_EQ(first->Object().Name(), "first");
    EXPECT_EQ(FindObject("copy"), nullptr);

    SceneManager::LoadScene("B");
    // LoadScene, unlike LoadSceneNow, needs frames to run; both the load and the removal of the
    // new copy happen within these two.
    RunFrames(2);
    EXPECT_EQ(Keeper::instance, first) << "the first survives the load";
    EXPECT_EQ(FindObject("later copy"), nullptr) << "the copy in the new scene destroyed itself";
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SingletonTest, ScriptonMakesOneNamedPersistentObjectAndInitLogsOnlyWhenItCreates) {
    Relay* first = Relay::instance();
    Relay* second = Relay::instance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Object().Name(), "----------Relay----------");
    EXPECT_EQ(first->Object().GetScene(), &SceneManager::PersistentScene());
    // The object already exists, so Init has nothing to create and stays silent. Creation through
    // instance() above logged nothing either.
    Relay::Init();
    EXPECT_TRUE(logLines.empty());

    Destroy(&first->Object());
    // Destruction takes effect as the frame runs. Then Init finds no instance, makes a new one and
    // logs it; the pointers from above must not be used any more.
    RunFrames(1);
    Relay::Init();
    EXPECT_EQ(logLines, (std::vector<std::string>{"<color=#0000ffff>----------Relay---------- Initialized.</color>"}));
}

TEST_F(SingletonTest, SettingsAssetLoadsByTypeNameAndInitLogsOnce) {
    // The asset must be written before the first access, since a loaded instance is kept until
    // Unload. The unknown key does no harm, and the missing title stays "none".
    WriteAsset("Tuning.json", R"({"speed":9,"unknown":true})");
    EXPECT_EQ(Tuning::instance()->speed, 9);
    EXPECT_EQ(Tuning::instance()->title, "none");
    Tuning::Init();
    // The line appears once for two Init calls, even though the asset was already loaded by the
    // checks above.
    Tuning::Init();
    EXPECT_EQ(logLines, (std::vector<std::string>{"<color=#0000ffff>----------Tuning---------- Initialized</color>"}));
}

TEST_F(SingletonTest, MissingOrBrokenSettingsAssetGivesDefaultsAndSaysWhich) {
    ASSERT_NE(Tuning::instance(), nullptr);
    EXPECT_EQ(Tuning::instance()->speed, 3);
    EXPECT_TRUE(LogContains("\"Tuning\" was not found"));

    Tuning::Unload();
    // The text breaks off after the colon, so the file is found but is not valid JSON. That gives
    // a different message from a missing file, with the same defaults.
    WriteAsset("Tuning.json", R"({"speed":)");
    EXPECT_EQ(Tuning::instance()->speed, 3);
    EXPECT_TRUE(LogContains("\"Tuning\" could not be read"));
}

// One field that cannot be read keeps its default and is named; the others are still read.
// Values a type cannot use are put in range by its KeepInRange, each change named.
TEST_F(SingletonTest, ABadFieldKeepsItsDefaultAndTheOtherFieldsAreRead) {
    WriteAsset("Tuning.json", R"({"speed":"fast","title":"kept"})");
    EXPECT_EQ(Tuning::instance()->speed, 3);
    EXPECT_EQ(Tuning::instance()->title, "kept");
    EXPECT_FALSE(Tuning::instance()->intact());
    EXPECT_EQ(CountLog("Settings asset \"Tuning\": speed: expected a number, found string; keeping the default of "
                       "that field."),
              1);

    Tuning::Unload();
    WriteAsset("Tuning.json", R"({"speed":4})");
    // The asset leaves out title and still counts as intact: a missing field is no error, while
    // one of the wrong type is.
    EXPECT_TRUE(Tuning::instance()->intact());
    Tuning::Unload();
    // An empty file exists, so it is reported as unreadable and not as missing.
    WriteAsset("Tuning.json", "");
    EXPECT_FALSE(Tuning::instance()->intact()) << "empty";
    EXPECT_TRUE(LogContains("\"Tuning\" could not be read"));
}

TEST_F(SingletonTest, FoundSingletonSearchesWhileEmptyAndReportsNoneOrMany) {
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_EQ(logLines.size(), 2u) << "the notice comes on every access";
    // rfind with position 0 can match only at the very start, so this tests the prefix. The type
    // name is looked for separately, anywhere in the line.
    EXPECT_EQ(logLines[0].rfind("[Singleton] An instance of ", 0), 0u) << logLines[0];
    EXPECT_NE(logLines[0].find("Lonely is needed"), std::string::npos) << logLines[0];

    Lonely* one = SceneObject::Create("one")->AddComponent<Lonely>();
    SceneObject::Create("two")->AddComponent<Lonely>();
    logLines.clear();
    // Adding the components did not fill the cache, so this access searches, finds two, reports it
    // and returns the first one made.
    EXPECT_EQ(Lonely::Instance(), one);
    EXPECT_EQ(logLines, (std::vector<std::string>{"[Singleton] Something went really wrong  - there should never be "
                                                  "more than 1 singleton! Reopening the scene might fix it."}));
    logLines.clear();
    // Two instances still exist, but the cached one is returned without counting again, so the
    // warning does not repeat.
    EXPECT_EQ(Lonely::Instance(), one) << "a cached instance needs no search";
    EXPECT_TRUE(logLines.empty());
}
