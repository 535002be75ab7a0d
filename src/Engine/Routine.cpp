/*
 * Builds the waits that routines co_await and lets a handle query or stop its routine. A co_await
 * moves the wait into the routine's promise, unless `ready` lets the routine carry straight on.
 * WaitUntil and WaitFor are built on WaitWhile, so they share its polling.
 */
#include "Engine/Routine.h"

#include "Engine/Time.h"
#include "Engine/World.h"

namespace Engine {

bool RoutineHandle::IsRunning() const {
    auto state = _state.lock();
    return state && !state->finished && !state->stopRequested;
}

void RoutineHandle::Stop() {
    if (auto state = _state.lock()) World::StopRoutine(state);
}

namespace {
Detail::WaitAwaiter Make(RoutineWait::Kind kind, double until = 0.0) {
    Detail::WaitAwaiter awaiter;
    awaiter.wait.kind = kind;
    awaiter.wait.until = until;
    return awaiter;
}
} // namespace

Detail::WaitAwaiter NextFrame() { return Make(RoutineWait::Kind::NextFrame); }
Detail::WaitAwaiter EndOfFrame() { return Make(RoutineWait::Kind::EndOfFrame); }
// The deadline is fixed when the wait is made: at Time::time 10, WaitSeconds(0.5f) gives 10.5.
Detail::WaitAwaiter WaitSeconds(float seconds) { return Make(RoutineWait::Kind::ScaledSeconds, Time::time + seconds); }
Detail::WaitAwaiter WaitRealSeconds(float seconds) {
    return Make(RoutineWait::Kind::RealSeconds, Time::realtimeSinceStartup + seconds);
}

Detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    Detail::WaitAwaiter awaiter = Make(RoutineWait::Kind::Poll);
    // Asked before the move below empties `predicate`; if it already answers false, the routine
    // does not suspend.
    awaiter.ready = !predicate();
    awaiter.wait.keepWaiting = std::move(predicate);
    return awaiter;
}

Detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return WaitWhile([predicate = std::move(predicate)] { return !predicate(); });
}

Detail::WaitAwaiter WaitFor(RoutineHandle other) {
    // An empty handle does not count as running, so waiting for one ends at once.
    return WaitWhile([other] { return other.IsRunning(); });
}

} // namespace Engine
