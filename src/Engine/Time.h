// Frame timing. The clock behind it is injectable: the desktop reads the monotonic clock,
// headless runs and tests use a virtual clock that the frame loop advances by exactly 1/60 s
// per frame. All values are in seconds; deltaTime is scaled by timeScale, the unscaled
// values are not. A frame's elapsed time is limited to maximumDeltaTime so that a long stall
// (or a stay in the background) does not become one giant step.
#pragma once

#include <memory>

namespace Engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never decreases.
    virtual double Now() const = 0;
};

class MonotonicClock final : public Clock {
public:
    double Now() const override;
};

class VirtualClock final : public Clock {
public:
    static constexpr double FrameStep = 1.0 / 60.0;
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0.0;
};

class Time {
public:
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float timeScale = 1.0f;
    // Scaled seconds since start-up (advances by deltaTime each frame).
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    // Seconds of the clock since start-up, including time spent with no frames.
    static inline double realtimeSinceStartup = 0.0;
    static inline int frameCount = 0;

    static void SetClock(std::shared_ptr<Clock> clock);
    static Clock& GetClock();
    // The virtual clock when one is installed, else nullptr.
    static VirtualClock* Virtual();
    // Starts a new timeline at the clock's current reading; all values return to defaults.
    static void Reset();
    // Called by the frame loop at the start of a frame: reads the clock and sets the deltas.
    static void BeginFrame();
    // Reads the clock without starting a frame (for real-time waits between frames).
    static double ReadRealtime();
};

} // namespace Engine
