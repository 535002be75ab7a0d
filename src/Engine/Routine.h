// Routines: C++20 coroutines run by the frame loop on behalf of a component.
//
//   Engine::Routine Blink(Engine::Ref<Lamp> lamp) {
//       co_await Engine::WaitSeconds(0.5f);
//       if (lamp) lamp->Toggle();
//   }
//   lamp->StartRoutine(Blink(lamp));
//
// A routine belongs to the component that started it: it stops when that component's object
// is deactivated or destroyed, or on StopAllRoutines. Its first step runs inside
// StartRoutine; later steps are resumed by the frame loop (next-frame, seconds and predicate
// waits after the updates, end-of-frame waits last). Write routines as free or static
// functions taking their arguments by value: a coroutine lambda's captures die with the
// lambda object, long before the routine ends.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "Engine/Recycler.h"

namespace Engine {

class Component;

// What a suspended routine is waiting for; read by the frame loop.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Poll };
    Kind kind = Kind::None;
    double until = 0.0;                // Time::time or Time::realtimeSinceStartup to reach
    int frame = 0;                     // frame in which the wait began
    std::function<bool()> keepWaiting; // Poll: asked once per frame
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames come from kept blocks: a board build schedules routines every time.
        static void* operator new(std::size_t size) { return SizedRecycler::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { SizedRecycler::Give(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    bool IsValid() const { return static_cast<bool>(_handle); }
    // Hands the coroutine frame over to the runner (which destroys it when it ends).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

// Shared state of one running routine; the frame loop and the owner both hold it.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    bool running = false; // inside resume right now
    bool finished = false;
    bool stopRequested = false;
};

// A handle to a running routine: it can be asked about or stopped, and reads as finished once
// the routine has ended, been stopped or its owner is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    void Stop();

private:
    std::weak_ptr<RoutineState> _state;
};

namespace Detail {
// Awaitable that records a wait in the routine's promise.
struct WaitAwaiter {
    RoutineWait wait;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace Detail

// Resumes in the next frame, after the updates.
Detail::WaitAwaiter NextFrame();
// Resumes at the end of the current frame (after rendering).
Detail::WaitAwaiter EndOfFrame();
// Resumes after that many seconds of scaled time; stands still while the time scale is 0.
Detail::WaitAwaiter WaitSeconds(float seconds);
// Resumes after that many seconds of real time, whatever the time scale.
Detail::WaitAwaiter WaitRealSeconds(float seconds);
// Resumes once the predicate answers false; asked now and then once per frame.
Detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);
// Resumes once the predicate answers true.
Detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
// Resumes once the other routine has ended.
Detail::WaitAwaiter WaitFor(RoutineHandle other);

// A wait object polled once per frame (first when it is awaited) for as long as it answers
// true from KeepWaiting. Derive from it for custom waits and co_await an instance.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool KeepWaiting() = 0;
};
template <class T>
    requires std::is_base_of_v<CustomWait, std::decay_t<T>>
Detail::WaitAwaiter operator co_await(T&& wait) {
    auto shared = std::make_shared<std::decay_t<T>>(std::forward<T>(wait));
    return WaitWhile([shared] { return shared->KeepWaiting(); });
}

} // namespace Engine
