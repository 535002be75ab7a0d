// Tweens: a value moved over time toward a target, with a completion callback. Each tween
// belongs to a target object and is dropped (without completing) when that object is
// destroyed. Time is scaled unless a tween asks for real time. The default easing is out-quad.
// Tweens advance once per frame, after the routines (see Application.h).
#pragma once

#include <memory>

#include "Engine/InlineFunction.h"
#include "Engine/Math.h"
#include "Engine/Ref.h"

namespace Engine {

class SceneObject;
class Transform;
class Image;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack, OutCubic };

enum class Axis { X, Y, Z };

struct TweenState;

// A tween's callbacks: held in the tween itself, so that starting one allocates nothing.
using TweenCallback = InlineFunction<void()>;
using TweenSetter = InlineFunction<void(float)>;

// A handle to a tween; copies refer to the same tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : _state(std::move(state)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Real time: the time scale neither slows nor stops it.
    Tween& SetUpdateRealTime(bool realTime = true);
    Tween& OnComplete(TweenCallback callback);
    // Stops the tween; with complete = true it jumps to its end and runs its callback.
    void Kill(bool complete = false);
    bool IsActive() const;

    // Moves one coordinate of the object's world position.
    static Tween MoveAxis(Transform& transform, Axis axis, float to, float duration);
    // Scales uniformly to a value.
    static Tween Scale(Transform& transform, float to, float duration);
    // Shakes the scale around its current value, fading out; the scale ends where it began.
    static Tween ShakeScale(Transform& transform, float duration, float strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    // Moves an image's fill amount.
    static Tween FillAmount(Image& image, float to, float duration);
    // Calls `callback` after `delay` seconds (scaled unless set to real time).
    static Tween DelayedCall(float delay, TweenCallback callback);
    // A general tween of a value from `from` to `to`, applied by `setter`, owned by `owner`
    // (nullptr: owned by nobody, never dropped).
    static Tween Value(SceneObject* owner, float from, float to, float duration, TweenSetter setter);

    // Kills every tween of the object (optionally completing them) and returns how many.
    static int KillAllOf(const SceneObject& owner, bool complete = false);
    // Kills every tween.
    static int KillAll(bool complete = false);
    static int ActiveCount();

    // Advances every tween; installed into the frame loop's tween stage.
    static void Update(float scaledDelta, float realDelta);
    static void Install();

private:
    std::shared_ptr<TweenState> _state;
};

} // namespace Engine
