// Tweens: completion, time kinds, killing, and tweens whose object is gone.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/Tween.h"

using namespace Engine;

// Starts tweens on freshly created objects, or bare delayed calls, steps the virtual clock by
// whole frames and checks values, callback counts and handles. The assertions rely on the frame
// length: 15 frames are half of a 0.5 s tween, so a frame is 1/60 s. Callbacks capture local
// counters by reference, and every test runs its frames before those locals go out of scope.
class TweenTest : public EngineTest {};

TEST_F(TweenTest, MoveAxisReachesItsTargetOnlyOnThatAxisAndCompletesOnce) {
    SceneObject* object = SceneObject::Create("piece");
    object->Transform().SetPosition({1, 2, 3});
    int completions = 0;
    Tween::MoveAxis(object->Transform(), Axis::Z, -5.0f, 0.5f).OnComplete([&] { ++completions; });
    RunFrames(15);
    const float halfway = object->Transform().Position().z;
    EXPECT_LT(halfway, 3.0f);
    EXPECT_GT(halfway, -5.0f);
    // Out-quad at half time has covered 1 - 0.5 * 0.5 = 0.75 of the way, so z is near 3 - 8 * 0.75
    // = -3, while a linear tween would be at -1.
    EXPECT_LT(halfway, -1.0f) << "out-quad is past the middle at half time";
    RunFrames(20);
    EXPECT_EQ(object->Transform().Position(), Vector3(1, 2, -5));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    int real = 0, scaled = 0;
    Tween::DelayedCall(0.5f, [&] { ++real; }).SetUpdateRealTime();
    Tween::DelayedCall(0.5f, [&] { ++scaled; });
    Time::timeScale = 0.0f;
    RunFrames(40);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    Time::timeScale = 1.0f;
    RunFrames(40);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAskedAndKillAllStopsEverything) {
    SceneObject* object = SceneObject::Create("cell");
    int completions = 0;
    Tween scale = Tween::Scale(object->Transform(), 2.0f, 1.0f).OnComplete([&] { ++completions; });
    RunFrames(10);
    scale.Kill();
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_LT(object->Transform().LocalScale().x, 2.0f);

    // Kill(true) jumps straight to the end value and runs the callback at once, with no frame in
    // between.
    Tween::Scale(object->Transform(), 3.0f, 1.0f).OnComplete([&] { ++completions; }).Kill(true);
    EXPECT_EQ(object->Transform().LocalScale(), Vector3(3.0f));
    EXPECT_EQ(completions, 1);

    Tween::DelayedCall(0.1f, [&] { ++completions; });
    Tween::Scale(object->Transform(), 1.0f, 1.0f);
    // The two earlier tweens are already dead, so only the delayed call and the last scale count.
    EXPECT_EQ(Tween::KillAll(), 2);
    RunFrames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsDroppedWithoutItsCallback) {
    SceneObject* object = SceneObject::Create("enemy");
    int completions = 0;
    Tween tween = Tween::Scale(object->Transform(), 0.0f, 0.5f).OnComplete([&] { ++completions; });
    Destroy(object);
    RunFrames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ShakeScaleMovesTheScaleAndEndsWhereItBegan) {
    SceneObject* object = SceneObject::Create("piece");
    object->Transform().SetLocalScale(Vector3(0.8f));
    Tween::ShakeScale(object->Transform(), 0.05f, 0.05f, 10, 90.0f, true);
    // The shake lasts about 3 frames: one frame lands inside it, five more run past its end.
    RunFrames(1);
    EXPECT_NE(object->Transform().LocalScale(), Vector3(0.8f));
    RunFrames(5);
    EXPECT_EQ(object->Transform().LocalScale(), Vector3(0.8f));
}
