#include "Engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Random.h"
#include "Engine/Recycler.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Image.h"

namespace Engine {

struct TweenState {
    Ref<SceneObject> owner;
    bool hasOwner = false;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    bool started = false;
    bool realTime = false;
    bool finished = false;
    Ease ease = Ease::OutQuad;
    TweenCallback onStart; // captures start values when the tween begins
    TweenSetter apply;     // progress 0..1, already eased
    TweenCallback onComplete;
    // A built-in tween's start and end values, kept here so that its callbacks need capture
    // only this state (and so fit in the callbacks' own storage, with no allocation).
    Vector3 from{0.0f}, to{0.0f};
    int axis = 0;       // the coordinate a MoveAxis tween moves
    Ref<Image> image;   // a FillAmount tween's image
    TweenSetter setter; // a Value tween's setter
    // A ShakeScale tween's offsets, one a shake: the first ones in place, the rest beyond.
    static constexpr int InlineShakes = 8;
    Vector3 shakeInline[InlineShakes];
    std::vector<Vector3> shakeMore;
    int shakes = 0;
    const Vector3& Shake(int i) const { return i < InlineShakes ? shakeInline[i] : shakeMore[i - InlineShakes]; }
};

namespace {

std::vector<std::shared_ptr<TweenState>>& Active() {
    static std::vector<std::shared_ptr<TweenState>> tweens;
    return tweens;
}

// Update passes under way (a callback could run one within another).
int& Passes() {
    static int passes = 0;
    return passes;
}

// Set when a tween finishes: the outermost pass then removes the finished ones, and a frame in
// which none finished leaves the list as it is.
bool& AnyFinished() {
    static bool any = false;
    return any;
}

float Eased(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutCubic: {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
        const float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

Tween Make(SceneObject* owner, float duration, TweenCallback onStart, TweenSetter apply) {
    auto state = std::allocate_shared<TweenState>(RecyclingAllocator<TweenState>());
    state->owner = owner;
    state->hasOwner = owner != nullptr;
    state->duration = std::max(duration, 0.0f);
    state->onStart = std::move(onStart);
    state->apply = std::move(apply);
    Active().push_back(state);
    return Tween(state);
}

void Finish(TweenState& state, bool complete) {
    if (state.finished) return;
    state.finished = true;
    AnyFinished() = true;
    if (!complete) return;
    if (!state.started && state.onStart) state.onStart();
    state.started = true;
    if (state.apply) state.apply(1.0f);
    if (state.onComplete) state.onComplete();
}

bool OwnerGone(const TweenState& state) { return state.hasOwner && !state.owner; }

} // namespace

Tween& Tween::SetEase(Ease ease) {
    if (_state) _state->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_state) _state->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetUpdateRealTime(bool realTime) {
    if (_state) _state->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (_state) _state->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (_state) Finish(*_state, complete && !OwnerGone(*_state));
}

bool Tween::IsActive() const { return _state && !_state->finished && !OwnerGone(*_state); }

// The callbacks below belong to the state they point to, so the pointer lives as long as they do.
Tween Tween::MoveAxis(Transform& transform, Axis axis, float to, float duration) {
    Tween tween = Make(&transform.Object(), duration, nullptr, nullptr);
    TweenState* state = tween._state.get();
    state->to = Vector3(to);
    state->axis = static_cast<int>(axis);
    state->onStart = [state] { state->from.x = state->owner->Transform().Position()[state->axis]; };
    state->apply = [state](float t) {
        state->owner->Transform().SetPositionAxis(state->axis, state->from.x + (state->to.x - state->from.x) * t);
    };
    return tween;
}

Tween Tween::Scale(Transform& transform, float to, float duration) {
    Tween tween = Make(&transform.Object(), duration, nullptr, nullptr);
    TweenState* state = tween._state.get();
    state->from = Vector3(1.0f);
    state->to = Vector3(to);
    state->onStart = [state] { state->from = state->owner->Transform().LocalScale(); };
    state->apply = [state](float t) {
        state->owner->Transform().SetLocalScale(state->from + (state->to - state->from) * t);
    };
    return tween;
}

Tween Tween::ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                        bool fadeOut) {
    Tween tween = Make(&transform.Object(), duration, nullptr, nullptr);
    TweenState* state = tween._state.get();
    state->from = Vector3(1.0f);
    // One random offset per shake; the direction turns by up to `randomness` degrees each time.
    const int shakes = std::max(1, static_cast<int>(std::round(vibrato * std::max(duration, 0.01f))));
    state->shakes = shakes;
    state->shakeMore.clear();
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < shakes; ++i) {
        angle += 180.0f + Random::Range(-randomness, randomness);
        const float amount = fadeOut ? strength * (1.0f - static_cast<float>(i) / shakes) : strength;
        const float radians = angle * Math::Deg2Rad;
        const Vector3 offset = Vector3(std::cos(radians), std::sin(radians), std::cos(radians * 0.5f)) * amount;
        if (i < TweenState::InlineShakes) state->shakeInline[i] = offset;
        else
            state->shakeMore.push_back(offset);
    }
    state->onStart = [state] { state->from = state->owner->Transform().LocalScale(); };
    state->apply = [state](float t) {
        if (t >= 1.0f) {
            state->owner->Transform().SetLocalScale(state->from);
            return;
        }
        const float at = t * static_cast<float>(state->shakes);
        const int index = std::min(static_cast<int>(at), state->shakes - 1);
        const Vector3 previous = index == 0 ? Vector3(0.0f) : state->Shake(index - 1);
        const float within = at - static_cast<float>(index);
        state->owner->Transform().SetLocalScale(state->from + previous + (state->Shake(index) - previous) * within);
    };
    tween.SetEase(Ease::Linear);
    return tween;
}

Tween Tween::FillAmount(Image& image, float to, float duration) {
    Tween tween = Make(&image.Object(), duration, nullptr, nullptr);
    TweenState* state = tween._state.get();
    state->image = &image;
    state->from.x = image.FillAmount();
    state->to.x = to;
    state->onStart = [state] { state->from.x = state->image->FillAmount(); };
    state->apply = [state](float t) {
        if (state->image) state->image->SetFillAmount(state->from.x + (state->to.x - state->from.x) * t);
    };
    return tween;
}

Tween Tween::DelayedCall(float delay, TweenCallback callback) {
    Tween tween = Make(nullptr, 0.0f, nullptr, nullptr);
    tween.SetDelay(delay).OnComplete(std::move(callback));
    return tween;
}

Tween Tween::Value(SceneObject* owner, float from, float to, float duration, TweenSetter setter) {
    Tween tween = Make(owner, duration, nullptr, nullptr);
    TweenState* state = tween._state.get();
    state->from.x = from;
    state->to.x = to;
    state->setter = std::move(setter);
    state->apply = [state](float t) { state->setter(state->from.x + (state->to.x - state->from.x) * t); };
    return tween;
}

int Tween::KillAllOf(const SceneObject& owner, bool complete) {
    int killed = 0;
    for (const auto& state : std::vector(Active()))
        if (!state->finished && state->hasOwner && state->owner.Get() == &owner) {
            Finish(*state, complete);
            ++killed;
        }
    return killed;
}

int Tween::KillAll(bool complete) {
    int killed = 0;
    for (const auto& state : std::vector(Active()))
        if (!state->finished) {
            Finish(*state, complete && !OwnerGone(*state));
            ++killed;
        }
    if (Passes() == 0) Active().clear(); // else every one is finished: the pass removes them
    return killed;
}

int Tween::ActiveCount() {
    return static_cast<int>(std::count_if(Active().begin(), Active().end(),
                                          [](const auto& state) { return !state->finished && !OwnerGone(*state); }));
}

void Tween::Update(float scaledDelta, float realDelta) {
    // Tweens made by callbacks during this pass start on the next one: the pass walks the
    // tweens there were when it began, by place (a callback's new tween may move the list,
    // never a tween). Nothing leaves the list while a pass is under way (KillAll and a pass
    // within a pass leave the removal to the outermost pass), so each state stays alive
    // through its callbacks without a copy of the list.
    ++Passes();
    const size_t count = Active().size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* state = Active()[i].get();
        if (state->finished) continue;
        if (OwnerGone(*state)) {
            state->finished = true;
            AnyFinished() = true;
            continue;
        }
        float dt = state->realTime ? realDelta : scaledDelta;
        if (state->delay > 0.0f) {
            const float used = std::min(state->delay, dt);
            state->delay -= used;
            dt -= used;
            if (state->delay > 0.0f) continue;
        }
        if (!state->started) {
            state->started = true;
            if (state->onStart) state->onStart();
        }
        state->elapsed += dt;
        const float t = state->duration > 0.0f ? std::min(state->elapsed / state->duration, 1.0f) : 1.0f;
        if (state->apply) state->apply(t >= 1.0f ? 1.0f : Eased(state->ease, t));
        if (t >= 1.0f && !state->finished) {
            state->finished = true;
            AnyFinished() = true;
            if (state->onComplete) state->onComplete();
        }
    }
    if (--Passes() == 0 && std::exchange(AnyFinished(), false))
        std::erase_if(Active(), [](const auto& state) { return state->finished; });
}

void Tween::Install() {
    Application::SetStageHook(FrameStage::Tweens, [] { Update(Time::deltaTime, Time::unscaledDeltaTime); });
}

} // namespace Engine
