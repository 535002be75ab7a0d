// Delayed calls that belong to an owner component: they run on its routines, so they are
// dropped when its object is deactivated or destroyed (or its routines are stopped) before
// the delay has passed.
#pragma once

#include <functional>

#include "Engine/Component.h"
#include "Engine/InlineFunction.h"

namespace Vorl {

struct Delegate {
    // Runs `callback` once after `time` seconds of real time (the time scale neither slows
    // nor stops it). An empty callback is skipped. The callback is held in place (a board
    // schedules such calls at every slide's end), so scheduling allocates nothing.
    static void Schedule(Engine::Component* behaviour, float time, Engine::InlineFunction<void()> callback);
    // The same routine, not started, for callers that start or chain it themselves.
    static Engine::Routine ISchedule(float t, Engine::InlineFunction<void()> callback);

    // Waits while `predicate` answers true (asked once per frame), then calls `onQueue`, waits
    // `t` seconds of scaled time and calls `callback`. `predicate` must be set.
    static void QueueSchedule(Engine::Component* behaviour, float t, std::function<void()> callback,
                              std::function<void()> onQueue, std::function<bool()> predicate);
    static Engine::Routine IQueueSchedule(float t, std::function<void()> callback, std::function<void()> onQueue,
                                          std::function<bool()> predicate);
};

} // namespace Vorl
