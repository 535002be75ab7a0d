// Routines: when each kind of wait resumes, and who stops them.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Engine/Component.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"

using namespace Engine;

namespace {

// Starts routines on components and checks in which frame each kind of wait resumes and what ends
// a routine early. StartRoutine runs the body up to its first wait, and RunFrames then carries it
// on frame by frame. The routines report through pointers to the test's own variables, which are
// read between runs of frames.
class Owner : public Component {};

Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await NextFrame();
    }
}

Routine SetAfterScaled(float seconds, bool* done) {
    co_await WaitSeconds(seconds);
    *done = true;
}

Routine SetAfterReal(float seconds, bool* done) {
    co_await WaitRealSeconds(seconds);
    *done = true;
}

Routine MarkEndOfFrame(std::vector<std::string>* calls) {
    calls->push_back("started");
    co_await EndOfFrame();
    calls->push_back("end of frame");
}

// Counts the live routine frames that hold one.
struct Alive {
    int* count;
    explicit Alive(int* count) : count(count) { ++*count; }
    // A copy would count down twice for one count up.
    Alive(const Alive&) = delete;
    ~Alive() { --*count; }
};

// The local lives in the coroutine's frame, so the count drops both when the body runs to its end
// and when a stopped routine's frame is destroyed at a wait.
Routine HoldForFrames(int* alive, int frames) {
    Alive held(alive);
    for (int i = 0; i < frames; ++i) co_await NextFrame();
}

// The list pointer starts null and is used unchecked, so it has to be set before the first frame
// runs.
struct Counting : Component {
    std::vector<std::string>* calls = nullptr;
    void OnLateUpdate() override { calls->push_back("late"); }
};

class RoutineTest : public EngineTest {
protected:
    Owner* MakeOwner() { return SceneObject::Create("owner")->AddComponent<Owner>(); }
};

} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNextFrameWaitsAFrame) {
    int frames = 0;
    MakeOwner()->StartRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1);
    RunFrames(3);
    // One count inside the start plus one for each of three frames.
    EXPECT_EQ(frames, 4);
}

TEST_F(RoutineTest, RealTimeWaitRunsAtTimeScaleZeroAndScaledWaitDoesNot) {
    bool scaled = false, real = false;
    Owner* owner = MakeOwner();
    owner->StartRoutine(SetAfterScaled(1.0f, &scaled));
    owner->StartRoutine(SetAfterReal(1.0f, &real));
    Time::timeScale = 0.0f;
    // A second is 60 frames; the extra one leaves room for rounding in the summed time.
    RunFrames(61);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    Time::timeScale = 1.0f;
    // The scaled wait used up none of its second while the scale was zero, so it needs the full
    // second now.
    RunFrames(61);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, SecondsWaitResumesOnTheFirstFrameAtOrPastItsTime) {
    bool done = false;
    MakeOwner()->StartRoutine(SetAfterScaled(0.5f, &done));
    // 29 frames of 1/60 s come to about 0.483 s, just short of the wait; the 30th reaches 0.5 s.
    RunFrames(29);
    EXPECT_FALSE(done);
    RunFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdate) {
    std::vector<std::string> calls;
    Owner* owner = MakeOwner();
    owner->Object().AddComponent<Counting>()->calls = &calls;
    RunFrames(1);
    // The frame above has already logged a "late"; without clearing, the list would not begin with
    // "started".
    calls.clear();
    owner->StartRoutine(MarkEndOfFrame(&calls));
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "late", "end of frame"}));
}

// A routine that waits for the end of every frame, first reaching that wait from a wait for
// the next frame, then from its own end-of-frame step, is resumed at the end of each frame.
TEST_F(RoutineTest, EndOfFrameWaitsReachedFromEveryKindOfStepResumeEachFrame) {
    int ends = 0;
    // The counter goes in as a parameter because parameters are copied into the coroutine's frame.
    // A captured pointer would sit in the lambda object, which is gone after this statement, while
    // the routine still runs.
    MakeOwner()->StartRoutine([](int* count) -> Routine {
        co_await NextFrame();
        for (;;) {
            co_await EndOfFrame();
            ++*count;
        }
    }(&ends));
    RunFrames(3);
    // The first frame counts too: the step that resumes from NextFrame reaches EndOfFrame in time
    // for the end of that same frame.
    EXPECT_EQ(ends, 3);
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutinesForGood) {
    int frames = 0;
    Owner* owner = MakeOwner();
    RoutineHandle handle = owner->StartRoutine(CountFrames(&frames));
    owner->Object().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    // Activating the owner again must not revive the routine, so the count stays at the 1 from its
    // start.
    owner->Object().SetActive(true);
    RunFrames(3);
    EXPECT_EQ(frames, 1);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    int frames = 0;
    Owner* owner = MakeOwner();
    owner->StartRoutine(CountFrames(&frames));
    owner->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(frames, 3);
}

TEST_F(RoutineTest, AnEndedRoutineIsLetGoOfAtOnceWhileItsOwnerLivesOn) {
    int alive = 0, frames = 0;
    Owner* owner = MakeOwner();
    owner->StartRoutine(HoldForFrames(&alive, 0));
    EXPECT_EQ(owner->RoutineCount(), 0u) << "ended inside its start";
    EXPECT_EQ(alive, 0);

    owner->StartRoutine(HoldForFrames(&alive, 2));
    RoutineHandle stopped = owner->StartRoutine(HoldForFrames(&alive, 100));
    owner->StartRoutine(CountFrames(&frames));
    EXPECT_EQ(owner->RoutineCount(), 3u);
    // Three routines but two holders, since CountFrames has no Alive in it.
    EXPECT_EQ(alive, 2);
    stopped.Stop();
    EXPECT_EQ(owner->RoutineCount(), 2u) << "stopped by its handle";
    // No frame has run since the stop, so the routine's locals are destroyed by the stop itself
    // and not on a later frame.
    EXPECT_EQ(alive, 1);
    // The two-frame routine ends in the second of these frames, leaving only CountFrames, which
    // never ends by itself.
    RunFrames(3);
    EXPECT_EQ(owner->RoutineCount(), 1u) << "ran to its end";
    EXPECT_EQ(alive, 0);

    // A manager that lives on runs routine after routine; only the unfinished one stays.
    for (int i = 0; i < 1000; ++i) owner->StartRoutine(HoldForFrames(&alive, 1));
    RunFrames(2);
    EXPECT_EQ(owner->RoutineCount(), 1u);
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    int frames = 0;
    Owner* owner = MakeOwner();
    owner->Object().SetActive(false);
    RoutineHandle handle = owner->StartRoutine(CountFrames(&frames));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(LogContains("inactive"));
}

TEST_F(RoutineTest, RoutineThatStopsItselfOrThrowsEndsCleanly) {
    struct Self : Component {
        static Routine StopOwnRoutines(Self* self, int* steps) {
            ++*steps;
            // The routine is still executing when it asks to be stopped, so its frame has to
            // survive until the body suspends at the next wait. It is not resumed from there, and
            // the second increment is never reached.
            self->StopAllRoutines();
            co_await NextFrame();
            ++*steps;
        }
        static Routine Throw() {
            co_await NextFrame();
            // Thrown from a resumed step, so the exception surfaces inside RunFrames; it must end
            // this routine and be logged without leaving that call.
            throw std::runtime_error("boom");
        }
    };
    int steps = 0;
    Self* self = SceneObject::Create("self")->AddComponent<Self>();
    self->StartRoutine(Self::StopOwnRoutines(self, &steps));
    RoutineHandle throwing = self->StartRoutine(Self::Throw());
    RunFrames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(throwing.IsRunning());
    EXPECT_TRUE(LogContains("boom"));
}

TEST_F(RoutineTest, PredicateWaitIsAskedOncePerFrame) {
    struct Probe {
        static Routine Run(int* asked, bool* done) {
            // The predicate is true on the first two calls and false on the third. The first call
            // comes inside the start, the other two in the next two frames, and the body goes on
            // in the frame that gets false.
            co_await WaitWhile([asked] { return ++*asked < 3; });
            *done = true;
        }
    };
    int asked = 0;
    bool done = false;
    MakeOwner()->StartRoutine(Probe::Run(&asked, &done));
    EXPECT_EQ(asked, 1);
    RunFrames(1);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(done);
    RunFrames(1);
    EXPECT_TRUE(done);
    RunFrames(2);
    // Once the wait is over the predicate is not asked again, even though more frames run.
    EXPECT_EQ(asked, 3);
}

TEST_F(RoutineTest, RefReadsEmptyOnceTargetIsDestroyed) {
    Owner* owner = MakeOwner();
    Ref<Owner> component(owner);
    // Converting to a Ref of the base class must keep following the same target, so this one
    // empties along with the others.
    Ref<Component> asBase = component;
    Ref<SceneObject> object(&owner->Object());
    EXPECT_TRUE(asBase);
    Destroy(&owner->Object());
    RunFrames(1);
    // From here the raw owner pointer must not be used; only the Refs can still be asked.
    EXPECT_FALSE(component);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(object);
    EXPECT_EQ(component.Get(), nullptr);
}
