// The real scenes in the order a player meets them: the start scene with its loader, the menu,
// the game-config stop, the game with its way back, and the editor behind the debug option.
#include <gtest/gtest.h>

#include "Engine/Find.h"
#include "Engine/Platform/DebugPanel.h"
#include "Engine/Time.h"
#include "Flow/LevelEditor.h"
#include "Scenes/GameFixture.h"
#include "Shell/Loader.h"

namespace {

// Both the loader and the debug panel live in static state that outlasts a scene, so each is
// cleared before a test, and again after it before the base fixture goes down. Level 0 is written
// first so that the game scene has a known 5x3 board to show.
class StartSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Loader::Data::Unload();
        Loader::instance = nullptr;
        Engine::DebugPanel::Clear();
        WriteLevel(0, {"P....", ".....", "....."});
        Scenes::RegisterAll();
    }
    void TearDown() override {
        Engine::DebugPanel::Clear();
        Loader::Data::Unload();
        GameTest::TearDown();
    }
    // Counts on the unscaled clock in whole frames. The 1e-9 keeps a rounding error from adding
    // one more frame once the target is reached.
    void RunRealSeconds(double seconds) {
        const double until = Engine::Time::realtimeSinceStartup + seconds;
        while (Engine::Time::realtimeSinceStartup + 1e-9 < until) RunFrames(1);
    }
    static std::string Scene() { return Engine::SceneManager::ActiveScene().Name(); }
};

TEST_F(StartSceneTest, FromTheStartThroughTheMenuIntoTheGameAndBack) {
    EXPECT_EQ(Engine::SceneManager::SceneName(0), "Start") << "the first scene of the build";
    Engine::SceneManager::LoadSceneNow(Engine::SceneManager::SceneName(0));
    RunFrames(1);
    ASSERT_TRUE(Loader::instance);
    EXPECT_FALSE(Loader::instance->policyPopup->ActiveInHierarchy()) << "the start does not ask about the policy";
    // The two waits bracket the change of scene: still the start scene after 1.9 seconds, the menu
    // by 2.1.
    RunRealSeconds(1.9);
    EXPECT_EQ(Scene(), "Start");
    RunRealSeconds(0.2);
    EXPECT_EQ(Scene(), "MHome");
    EXPECT_TRUE(Loader::instance) << "the loader lives on";

    ASSERT_TRUE(Engine::Button::PressBound("LoadLevel"));
    RunFrames(1);
    EXPECT_EQ(Scene(), "GameConfig");
    RunFrames(1);
    EXPECT_EQ(Scene(), "Game");
    RunFrames(1);
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Picture(), Rows({"P....", ".....", "....."}));

    Start();
    // A stopped clock stands for leaving from a pause. The way home has to set the scale back to
    // 1, or the menu would open with game time frozen.
    Engine::Time::timeScale = 0.0f;
    ASSERT_TRUE(Engine::Button::PressBound("LoadHome"));
    RunFrames(1);
    EXPECT_EQ(Scene(), "MHome");
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
    EXPECT_EQ(CountLog("Time scale"), 1);
}

TEST_F(StartSceneTest, TheEditorOptionOpensTheEditorSceneWithTheGamesInterfaceSwitchedOff) {
    Engine::SceneManager::LoadSceneNow("MHome");
    RunFrames(1);
    EXPECT_EQ(Engine::DebugPanel::Entries(), (std::vector<std::string>{"Editor"}));
    ASSERT_TRUE(Engine::DebugPanel::Invoke("Editor"));
    RunFrames(1);
    EXPECT_EQ(Scene(), LevelEditor::SceneName);
    RunFrames(60); // past the moment the game shows its start prompt
    ASSERT_NE(LevelEditor::Current(), nullptr);
    EXPECT_EQ(Picture(), Rows({"P....", ".....", "....."}));
    EXPECT_FALSE(Manager()->touchStartUI->ActiveInHierarchy());
    // PressBound gives false here because the start control belongs to the interface that is
    // switched off, so the game cannot be started from inside the editor.
    EXPECT_FALSE(Engine::Button::PressBound("StartGame"));
    EXPECT_TRUE(Controller()->IsInputDisabled) << "fingers do not steer in the editor";
}

} // namespace
