/*
 * Runs callbacks later by handing coroutines to an owner component, which drives them from then
 * on. The starting calls log an error and drop the request when the owner is null; otherwise they
 * move the callbacks into the routine.
 */
#include "Vorl/Delegate.h"

#include <cassert>

#include "Engine/Log.h"
#include "Engine/SceneObject.h"

namespace Vorl {

void Delegate::Schedule(Engine::Component* behaviour, float time, Engine::InlineFunction<void()> callback) {
    if (!behaviour) {
        Engine::Log::Error("Delegate.Schedule was given no owner; the call is dropped.");
        return;
    }
    behaviour->StartRoutine(ISchedule(time, std::move(callback)));
}

// Parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once the caller has returned during the wait.
Engine::Routine Delegate::ISchedule(float t, Engine::InlineFunction<void()> callback) {
    co_await Engine::WaitRealSeconds(t);
    if (callback) callback();
}

void Delegate::QueueSchedule(Engine::Component* behaviour, float t, std::function<void()> callback,
                             std::function<void()> onQueue, std::function<bool()> predicate) {
    if (!behaviour) {
        Engine::Log::Error("Delegate.QueueSchedule was given no owner; the call is dropped.");
        return;
    }
    behaviour->StartRoutine(IQueueSchedule(t, std::move(callback), std::move(onQueue), std::move(predicate)));
}

Engine::Routine Delegate::IQueueSchedule(float t, std::function<void()> callback, std::function<void()> onQueue,
                                         std::function<bool()> predicate) {
    assert(predicate && "QueueSchedule needs a predicate");
    while (predicate()) co_await Engine::NextFrame();
    // Reached without waiting a frame if the predicate is false at once. The delay starts only
    // after this call.
    if (onQueue) onQueue();
    co_await Engine::WaitSeconds(t);
    if (callback) callback();
}

} // namespace Vorl
