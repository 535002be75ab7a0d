// Delayed calls, the self-switching scheduler and the progress wait.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Vorl/Corountine.h"
#include "Vorl/Delegate.h"
#include "Vorl/Scheduler.h"
#include "Vorl/YieldInstruction/WhileLoop.h"

using namespace Engine;

namespace {
// Callbacks bump counters or append to a vector while RunFrames moves the engine on, and the tests
// then check what has run. Owner is an empty component whose object the delayed calls and routines
// are tied to; the fixture makes a new one for each test. The frame counts sit just around the
// delays: 31 frames pass 0.5 s, 15 do not.
struct Owner : Component {};

class DelegateTest : public EngineTest {
protected:
    Owner* owner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        owner = SceneObject::Create("owner")->AddComponent<Owner>();
    }
};

// Both the callback and the code after the wait write through seen, so the vector must outlive the
// routine.
Routine Progress(std::vector<float>* seen, float duration) {
    co_await Vorl::YieldInstruction::WhileLoop(duration, [seen](float t) { seen->push_back(t); });
    seen->push_back(-1.0f); // marks the end of the wait
}
} // namespace

TEST_F(DelegateTest, ScheduleRunsInRealTimeWhileQueueScheduleWaitsForScaledTime) {
    int scheduled = 0, queued = 0, onQueue = 0;
    // With scaled time stopped, Schedule still fires and the on-queue callback still runs, but the
    // queued call has to wait until the scale is back at 1.
    Time::timeScale = 0.0f;
    Vorl::Delegate::Schedule(owner, 1.0f, [&] { ++scheduled; });
    Vorl::Delegate::QueueSchedule(owner, 1.0f, [&] { ++queued; }, [&] { ++onQueue; }, [] { return false; });
    RunFrames(61);
    EXPECT_EQ(scheduled, 1);
    EXPECT_EQ(onQueue, 1);
    EXPECT_EQ(queued, 0);
    Time::timeScale = 1.0f;
    RunFrames(61);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(scheduled, 1);
}

TEST_F(DelegateTest, QueueScheduleHoldsWhileThePredicateAnswersTrue) {
    bool busy = true;
    int queued = 0;
    // The delay is zero, so only the predicate can hold the call back.
    Vorl::Delegate::QueueSchedule(owner, 0.0f, [&] { ++queued; }, nullptr, [&] { return busy; });
    RunFrames(10);
    EXPECT_EQ(queued, 0);
    busy = false;
    RunFrames(3);
    EXPECT_EQ(queued, 1);
}

TEST_F(DelegateTest, DeactivatingTheOwnerDropsThePendingCall) {
    int calls = 0;
    Vorl::Delegate::Schedule(owner, 0.5f, [&] { ++calls; });
    RunFrames(10);
    owner->Object().SetActive(false);
    // Switching the owner on again does not revive the call, even after 60 more frames.
    owner->Object().SetActive(true);
    RunFrames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelegateTest, SchedulerDeactivatesOrDestroysItsObjectAndArmsAgainWhenEnabled) {
    SceneObject* object = SceneObject::Create("timed");
    // Inactive while the component is added and configured, so that the delay is set before
    // enabling starts it.
    object->SetActive(false);
    auto* scheduler = object->AddComponent<Vorl::Scheduler>();
    scheduler->scheduler = {0.5f, Vorl::Scheduler::Event::Deactive};
    object->SetActive(true);
    RunFrames(31);
    EXPECT_FALSE(object->ActiveSelf());
    object->SetActive(true);
    // 15 + 16 frames add up to 31 again: the delay starts afresh on enabling.
    RunFrames(15);
    EXPECT_TRUE(object->ActiveSelf());
    RunFrames(16);
    EXPECT_FALSE(object->ActiveSelf());

    scheduler->scheduler.Event = Vorl::Scheduler::Event::Destroy;
    // The Ref turns false once the object is destroyed; the raw pointer could not be tested for
    // that.
    Ref<SceneObject> ref(object);
    object->SetActive(true);
    RunFrames(32);
    EXPECT_FALSE(ref);
}

TEST_F(DelegateTest, WhileLoopReportsProgressBelowOneAndZeroDurationEndsAtOnce) {
    std::vector<float> seen;
    RunFrames(1); // so that deltaTime is a real frame's
    Vorl::Corountine::Invoke(Progress(&seen, 0.0f), owner);
    // The first poll happens when the wait is awaited: 0, then t jumps far past 1.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, -1.0f}));

    seen.clear();
    Vorl::Corountine::Invoke(Progress(&seen, 0.05f), owner);
    RunFrames(5);
    // At least the starting 0, one step in between and the -1 marker.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_EQ(seen.back(), -1.0f);
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_LT(seen[i], 1.0f);
}
