// The small scene pieces of start-up: the random pick of one active object, the object that
// removes itself, the scene decider, scene changes with a step first, and the debug options
// list with its Editor entry.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Find.h"
#include "Engine/Platform/DebugPanel.h"
#include "Engine/Random.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/Tween.h"
#include "EngineFixture.h"
#include "Shell/DebugEntries.h"
#include "Shell/RandomActive.h"
#include "Shell/SceneDecider.h"
#include "Shell/SelfDestroyScript.h"
#include "Vorl/SceneManagement/SceneManager.h"

namespace {

using Engine::SceneManager;
using Engine::SceneObject;

// Exercises several small start-up components and two static services, the toolkit's scene loading
// and the debug options, in scenes built inside each test. Components act from their start step,
// so tests create and fill them first and then run a frame. Results are read from active flags,
// build counters, recorded order and the name of the active scene. The debug options are shared
// static state, which is why they are cleared both before and after each test.
class SceneUtilitiesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::DebugPanel::Clear();
        SceneManager::Register("Here", [] {});
    }
    void TearDown() override {
        Engine::DebugPanel::Clear();
        EngineTest::TearDown();
    }
    static std::string Scene() { return SceneManager::ActiveScene().Name(); }
};

TEST_F(SceneUtilitiesTest, RandomActiveLeavesExactlyOneOfItsObjectsActive) {
    struct Case {
        int count;
        // Needs one entry for each of the count objects, since it is indexed by the same loop.
        std::vector<bool> activeBefore;
    };
    const Case cases[] = {
        {1, {false}}, {1, {true}}, {3, {true, true, true}}, {3, {false, false, false}}, {4, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        // Totals over all seeds of one case, so that a pick that always lands on the same object
        // is caught as well as a wrong number of active ones.
        std::vector<int> timesChosen(static_cast<size_t>(c.count), 0);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Fixed seeds make every run repeat the same picks. Forty of them give each of four
            // objects about ten turns on average.
            Engine::Random::InitState(seed);
            // Loading again replaces the scene, so each seed starts without the holder and choices
            // of the one before.
            SceneManager::LoadSceneNow("Here");
            SceneObject* holder = SceneObject::Create("Holder");
            auto* random = holder->AddComponent<RandomActive>();
            std::vector<SceneObject*> objects;
            for (int i = 0; i < c.count; ++i) {
                objects.push_back(SceneObject::Create("Choice" + std::to_string(i)));
                objects.back()->SetActive(c.activeBefore[static_cast<size_t>(i)]);
                // The list is filled before the frame below, in which the component makes its
                // pick.
                random->randomActives.emplace_back(objects.back());
            }
            RunFrames(1);
            int active = 0;
            for (int i = 0; i < c.count; ++i) {
                if (!objects[static_cast<size_t>(i)]->ActiveSelf()) continue;
                ++active;
                ++timesChosen[static_cast<size_t>(i)];
            }
            // Exactly one covers both directions: from all inactive the pick has to be switched
            // on, and from all active the others have to be switched off.
            ASSERT_EQ(active, 1) << c.count << " objects, seed " << seed;
        }
        for (int i = 0; i < c.count; ++i)
            EXPECT_GT(timesChosen[static_cast<size_t>(i)], 0) << "object " << i << " of " << c.count << " never chosen";
    }
}

TEST_F(SceneUtilitiesTest, RandomActiveWithAnEmptyListChangesNothing) {
    SceneManager::LoadSceneNow("Here");
    SceneObject::Create("Holder")->AddComponent<RandomActive>();
    SceneObject* bystander = SceneObject::Create("Bystander");
    // The frame has to pass with nothing to pick from: the component only logs, and objects
    // outside its list keep their state.
    RunFrames(1);
    EXPECT_TRUE(bystander->ActiveSelf());
    EXPECT_TRUE(LogContains("has no objects to choose from"));
}

TEST_F(SceneUtilitiesTest, SelfDestroyScriptRemovesItsObjectThreeSecondsAfterItStarts) {
    SceneManager::LoadSceneNow("Here");
    RunFrames(300); // long after the scene's load
    // The reference turns false once the object is destroyed, where a plain pointer would be left
    // dangling.
    Engine::Ref<SceneObject> object = SceneObject::Create("Spark");
    object->AddComponent<SelfDestroyScript>();
    RunFrames(1);
    // Taken after the first frame, in which the script starts, so the 3 s are measured from there
    // and not from the scene's load.
    const double started = Engine::Time::time;
    while (Engine::Time::time < started + 2.95) RunFrames(1);
    EXPECT_TRUE(object) << "still there just before 3 s";
    RunFrames(6);
    EXPECT_FALSE(object) << "gone 3 s after its start";
}

TEST_F(SceneUtilitiesTest, SceneDeciderGoesToTheGameInItsFirstFrameAndAgainAfterAReadyCall) {
    // Counts builds because the scene's name stays "Game" on later loads and could not show that
    // another one happened.
    int gameBuilds = 0;
    SceneManager::Register("Game", [&] { ++gameBuilds; });
    // Kept across the change here, so that the ready calls can be seen to act once each.
    SceneManager::Register("Config", [] {
        SceneObject* object = SceneObject::Create("Decider");
        object->AddComponent<SceneDecider>();
        Engine::DontDestroyOnLoad(object);
    });
    SceneManager::LoadSceneNow("Config");
    auto* decider = Engine::FindObjectOfType<SceneDecider>();
    ASSERT_NE(decider, nullptr);
    // Loading builds the scene at once, but the start step waits for the first frame.
    EXPECT_FALSE(decider->IsReady) << "ready only from its start step on";
    RunFrames(1);
    EXPECT_EQ(Scene(), "Game");
    EXPECT_EQ(gameBuilds, 1);
    RunFrames(5);
    EXPECT_EQ(gameBuilds, 1) << "one change per ready";
    // Either ready call brings one more load, and three frames leave time for the request and the
    // change. The flag is down again afterwards, so a single call does not load repeatedly.
    decider->InitializeFirebase();
    RunFrames(3);
    EXPECT_EQ(gameBuilds, 2);
    decider->FetchComplete();
    RunFrames(3);
    EXPECT_EQ(gameBuilds, 3);
    EXPECT_FALSE(decider->IsReady);
}

TEST_F(SceneUtilitiesTest, ToolkitSceneManagerRunsTheStepFirstThenLoadsByNameOrIndex) {
    std::vector<std::string> order;
    SceneManager::Register("Second", [&] { order.push_back("built Second"); });
    SceneManager::LoadSceneNow("Here");
    // The step writes down whether a load is already pending; the bool becomes "0" or "1" in the
    // text. "pending 0" ahead of "built Second" shows that the step ran before the load was even
    // requested.
    Vorl::SceneManagement::SceneManager::LoadScene(
        "Second", [&] { order.push_back("step, pending " + std::to_string(SceneManager::HasPendingLoad())); });
    RunFrames(1);
    // An empty step is accepted and the load goes ahead. Index 0 is "Here" because the set-up
    // registers it before any test adds a scene.
    Vorl::SceneManagement::SceneManager::LoadScene(0, {});
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"step, pending 0", "built Second"}));
    EXPECT_EQ(Scene(), "Here") << "index 0 is the first registered scene";
}

TEST_F(SceneUtilitiesTest, DebugOptionsKeepTheirOrderAndRunTheOnePicked) {
    std::vector<std::string> ran;
    Engine::DebugPanel::Register("First", [&] { ran.push_back("first"); });
    Engine::DebugPanel::Register("Second", [&] {
        ran.push_back("second");
        Engine::DebugPanel::Unregister("Second"); // an option may remove itself while it runs
    });
    // Registering a known name replaces its action but keeps its place: the list stays First,
    // Second, and only "first, again" runs.
    Engine::DebugPanel::Register("First", [&] { ran.push_back("first, again"); });
    EXPECT_EQ(Engine::DebugPanel::Entries(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(Engine::DebugPanel::Invoke("Second"));
    EXPECT_TRUE(Engine::DebugPanel::Invoke("First"));
    // "Second" removed itself during its first run, so it is no longer found. Failed calls are
    // also left out of the invoked list, which holds just the two that ran.
    EXPECT_FALSE(Engine::DebugPanel::Invoke("Second"));
    EXPECT_FALSE(Engine::DebugPanel::Invoke("Nothing"));
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "first, again"}));
    EXPECT_EQ(Engine::DebugPanel::Invoked(), (std::vector<std::string>{"Second", "First"}));
    // An option without an action is not added at all.
    Engine::DebugPanel::Register("Empty", {});
    EXPECT_FALSE(Engine::DebugPanel::Has("Empty"));
}

TEST_F(SceneUtilitiesTest, TheEditorOptionStopsTweensWithoutFinishingThemAndOpensTheEditorScene) {
    SceneManager::Register("EditorScene", [] {});
    SceneManager::LoadSceneNow("Here");
    Shell::RegisterDebugEntries();
    // Registering twice must still leave a single "Editor" entry.
    Shell::RegisterDebugEntries();
    EXPECT_EQ(Engine::DebugPanel::Entries(), (std::vector<std::string>{"Editor"}));
    SceneObject* mover = SceneObject::Create("Mover");
    bool completed = false;
    // The move takes 1 s to reach x = 10, so after five frames it is still under way when the
    // option is invoked.
    Engine::Tween::MoveAxis(mover->Transform(), Engine::Axis::X, 10.0f, 1.0f).OnComplete([&] { completed = true; });
    RunFrames(5);
    ASSERT_TRUE(Engine::DebugPanel::Invoke("Editor"));
    // The tweens are gone as soon as the call returns, with the object left short of 10 and no
    // completion callback; the scene itself changes in the next frame.
    EXPECT_EQ(Engine::Tween::ActiveCount(), 0);
    EXPECT_FALSE(completed);
    EXPECT_LT(mover->Transform().Position().x, 10.0f);
    RunFrames(1);
    EXPECT_EQ(Scene(), "EditorScene");
}

} // namespace
