// The order in which the frame loop calls components, and what creation, deactivation and
// destruction do to them.
#include <gtest/gtest.h>

#include <map>

#include "Engine/Component.h"
#include "Engine/Find.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Templates.h"
#include "Engine/Time.h"
#include "EngineFixture.h"

using namespace Engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string label) : _label(std::move(label)) {}
    void OnCreate() override { Record("create"); }
    void OnEnable() override { Record("enable"); }
    void OnStart() override { Record("start"); }
    void OnFixedUpdate() override { Record("fixed"); }
    void OnUpdate() override { Record("update"); }
    void OnLateUpdate() override { Record("late"); }
    void OnDisable() override { Record("disable"); }
    void OnDestroy() override { Record("destroy"); }

private:
    void Record(const char* what) { g_calls.push_back(_label + ":" + what); }
    std::string _label;
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
};

} // namespace

TEST_F(LifecycleTest, FixedStepsComeBeforeUpdatesAndStartBeforeTheFirstStep) {
    SceneObject* object = SceneObject::Create("a");
    object->AddComponent<Recorder>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:create", "a:enable"}));
    g_calls.clear();
    // 1/60 s frames against 0.02 s fixed steps: the first frame has none, the second one.
    RunFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:start", "a:update", "a:late", "a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, PhysicsStageRunsBetweenFixedUpdatesAndUpdates) {
    SceneObject::Create("a")->AddComponent<Recorder>("a");
    Application::SetStageHook(FrameStage::Physics, [] { g_calls.push_back("physics"); });
    Application::SetStageHook(FrameStage::Tweens, [] { g_calls.push_back("tweens"); });
    RunFrames(2);
    Application::SetStageHook(FrameStage::Physics, nullptr);
    Application::SetStageHook(FrameStage::Tweens, nullptr);
    const std::vector<std::string> second(g_calls.end() - 5, g_calls.end());
    EXPECT_EQ(second, (std::vector<std::string>{"a:fixed", "physics", "a:update", "tweens", "a:late"}));
}

TEST_F(LifecycleTest, TemplateHoldsCreationHooksUntilTheTreeExistsAndKeepsCreationOrder) {
    int siblingsSeen = -1;
    struct Probe : Component {
        int* seen;
        explicit Probe(int* into) : seen(into) {}
        void OnCreate() override { *seen = static_cast<int>(Object().Components().size()); }
    };
    Instantiate(
        [&](SceneObject& root) {
            root.AddComponent<Probe>(&siblingsSeen);
            root.AddComponent<Recorder>("first");
            SceneObject* child = SceneObject::Create("child");
            child->Transform().SetParent(&root.Transform());
            child->AddComponent<Recorder>("second");
        },
        "tree");
    EXPECT_EQ(siblingsSeen, 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:create", "first:enable", "second:create", "second:enable"}));
}

TEST_F(LifecycleTest, ComponentMadeInactiveIsCreatedOnFirstActivation) {
    SceneObject* object = SceneObject::Create("a");
    object->SetActive(false);
    object->AddComponent<Recorder>("a");
    RunFrames(2);
    EXPECT_TRUE(g_calls.empty());
    object->SetActive(true);
    RunFrames(1);
    // Two frames of scaled time were banked while it slept: this frame has a fixed step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesRefs) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    child->Transform().SetParent(&parent->Transform());
    Recorder* recorder = child->AddComponent<Recorder>("child");
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> childRef(recorder);
    RunFrames(1);
    g_calls.clear();

    Destroy(parent);
    EXPECT_TRUE(parentRef) << "the object lives until the end of the frame";
    EXPECT_EQ(FindObject("child"), nullptr) << "an object being destroyed is not found";
    RunFrames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child:disable", "child:destroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    Ref<SceneObject> object(SceneObject::Create("a"));
    Destroy(object.Get(), 0.5f);
    RunFrames(29);
    EXPECT_TRUE(object);
    RunFrames(2);
    EXPECT_FALSE(object);
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndCreatesTheWholeSceneBeforeAnyStart) {
    SceneManager::Register("One", [] {
        SceneObject::Create("stays")->AddComponent<Recorder>("stays");
        SceneObject::Create("goes")->AddComponent<Recorder>("goes");
    });
    SceneManager::Register("Two", [] {
        SceneObject::Create("x")->AddComponent<Recorder>("x");
        SceneObject::Create("y")->AddComponent<Recorder>("y");
    });
    SceneManager::LoadSceneNow("One");
    DontDestroyOnLoad(FindObject("stays"));
    RunFrames(1);
    g_calls.clear();

    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "One") << "the load waits for the end of the frame";
    RunFrames(2);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Two");
    EXPECT_NE(FindObject("stays"), nullptr);
    EXPECT_EQ(FindObject("goes"), nullptr);
    const std::vector<std::string> expected{
        "stays:fixed", "goes:fixed", "stays:update", "goes:update", "stays:late", "goes:late",
        // the first frame ends with the load
        "goes:disable", "goes:destroy", "x:create", "x:enable", "y:create", "y:enable", "x:start", "y:start",
        "stays:fixed", "x:fixed", "y:fixed", "stays:update", "x:update", "y:update", "stays:late", "x:late", "y:late"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    child->Transform().SetParent(&parent->Transform());
    child->AddComponent<Recorder>("child");
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child:disable", "child:enable"}));
}

TEST_F(LifecycleTest, SearchesSkipInactiveObjectsUnlessAsked) {
    SceneObject* object = SceneObject::Create("a");
    object->SetTag("Cell");
    Recorder* recorder = object->AddComponent<Recorder>("a");
    object->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), recorder);
    EXPECT_EQ(FindWithTag("Cell"), nullptr);
    object->SetActive(true);
    EXPECT_EQ(FindObjectsWithTag("Cell").size(), 1u);
}

TEST_F(LifecycleTest, VirtualClockAdvancesExactlyOneSixtiethPerFrame) {
    RunFrames(60);
    EXPECT_EQ(Time::frameCount, 60);
    EXPECT_NEAR(Time::realtimeSinceStartup, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 60.0f);
    Time::timeScale = 0.5f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60.0f);
}

namespace {

// Switches another object on from its OnStart.
class Activator : public Component {
public:
    Ref<SceneObject> target;
    void OnStart() override {
        g_calls.push_back("activator:start");
        if (target) target->SetActive(true);
    }
};

// Defines no frame-stage hook at all: the stages never see it.
class Quiet : public Component {
public:
    void OnStart() override { g_calls.push_back("quiet:start"); }
};

} // namespace

// Starting follows creation order as one pass over every component: an object switched on
// during the pass starts in the same frame when it was created after the component that
// switched it on, and a frame later when it was created before.
TEST_F(LifecycleTest, ComponentsSwitchedOnWhileStartingStartInCreationOrder) {
    SceneObject* early = SceneObject::Create("early");
    early->AddComponent<Recorder>("early");
    early->SetActive(false);
    SceneObject* activator = SceneObject::Create("activator");
    auto* switcher = activator->AddComponent<Activator>();
    SceneObject* late = SceneObject::Create("late");
    late->AddComponent<Recorder>("late");
    late->SetActive(false);
    SceneObject::Create("quiet")->AddComponent<Quiet>();
    switcher->target = late;
    g_calls.clear();
    RunFrames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"activator:start", "late:enable", "late:start", "quiet:start",
                                                 "late:update", "late:late"}));

    // The same with the earlier object: it comes alive during the pass, behind it.
    Application::ResetForTests();
    early = SceneObject::Create("early");
    early->AddComponent<Recorder>("early");
    early->SetActive(false);
    switcher = SceneObject::Create("activator")->AddComponent<Activator>();
    switcher->target = early;
    g_calls.clear();
    RunFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"activator:start", "early:enable", "early:start", "early:fixed",
                                                 "early:update", "early:late"}));
}

TEST_F(LifecycleTest, AnUnloadBeforeAnyStartLeavesTheSurvivorsToStartInCreationOrder) {
    // The scene goes while its components still wait to start: those that go never start,
    // and those that stay (kept across loads, wherever they stand among them) start with the
    // next scene's in creation order.
    struct Case {
        const char* what;
        std::vector<int> kept; // of the six objects made
    };
    const std::vector<Case> cases = {{"none kept", {}},
                                     {"the first", {0}},
                                     {"the last", {5}},
                                     {"every other", {1, 3, 5}},
                                     {"all", {0, 1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SceneManager::Register("Six", [] {
            for (int i = 0; i < 6; ++i)
                SceneObject::Create("o" + std::to_string(i))->AddComponent<Recorder>("o" + std::to_string(i));
        });
        SceneManager::Register("Next", [] { SceneObject::Create("n")->AddComponent<Recorder>("n"); });
        SceneManager::LoadSceneNow("Six");
        for (int i : c.kept) DontDestroyOnLoad(FindObject("o" + std::to_string(i)));
        g_calls.clear();
        SceneManager::LoadSceneNow("Next");
        RunFrames(1);
        std::vector<std::string> starts;
        for (const std::string& call : g_calls)
            if (call.ends_with(":start")) starts.push_back(call);
        std::vector<std::string> expected;
        for (int i : c.kept) expected.push_back("o" + std::to_string(i) + ":start");
        expected.push_back("n:start");
        EXPECT_EQ(starts, expected) << c.what;
        for (int i : c.kept) Destroy(FindObject("o" + std::to_string(i)));
        RunFrames(1);
    }
}

namespace {

// Records its updates; can wake another component's updates from its own, or go idle after one.
class Stager : public Component {
public:
    explicit Stager(std::string label) : _label(std::move(label)) {}
    Ref<Component> wakes;
    bool napsAfterUpdate = false;
    void OnUpdate() override {
        g_calls.push_back(_label);
        if (wakes) wakes->SetIdle(UpdateHook, false);
        if (napsAfterUpdate) SetIdle(UpdateHook, true);
    }

private:
    std::string _label;
};

} // namespace

// A component idle in a stage is not called there; woken during the pass it is called in that
// pass only if the pass has not gone by its place yet, as if it had been there all along (the
// others are each called once, in creation order, whatever moved in the list meanwhile).
TEST_F(LifecycleTest, IdleComponentsLeaveTheUpdatesAndComeBackInCreationOrder) {
    struct Case {
        const char* what;
        const char* order;               // objects in creation order: n naps, w wakes n, others only record
        bool idle;                       // n is idle from before the frames below
        bool napsItself;                 // n goes idle after its own update
        bool switched;                   // n's object is switched off and on again before the frames
        std::vector<std::string> frames; // the updates of each frame, in order
    };
    const std::vector<Case> cases = {
        {"idle is passed over", "anb", true, false, false, {"ab", "ab"}},
        {"woken ahead of its place", "wxny", true, false, false, {"wxny", "wxny"}},
        {"woken behind its place", "nxwy", true, false, false, {"xwy", "nxwy"}},
        {"naps after an update", "anb", false, true, false, {"anb", "ab"}},
        {"stays idle when switched off and on", "anb", true, false, true, {"ab", "ab"}},
        {"awake when switched off and on", "anb", false, false, true, {"anb", "anb"}},
    };
    for (const Case& c : cases) {
        Application::ResetForTests();
        std::map<char, Stager*> made;
        for (const char* at = c.order; *at; ++at)
            made[*at] = SceneObject::Create(std::string(1, *at))->AddComponent<Stager>(std::string(1, *at));
        Stager* napper = made.at('n');
        RunFrames(1);
        if (c.idle) napper->SetIdle(Component::UpdateHook, true);
        RunFrames(1); // the place n left in the list is compacted at the frame's end
        if (made.count('w')) made.at('w')->wakes = napper;
        napper->napsAfterUpdate = c.napsItself;
        if (c.switched) {
            napper->Object().SetActive(false);
            napper->Object().SetActive(true);
        }
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            g_calls.clear();
            RunFrames(1);
            std::string updates;
            for (const std::string& call : g_calls) updates += call;
            EXPECT_EQ(updates, c.frames[frame]) << c.what << ", frame " << frame;
        }
    }
}
