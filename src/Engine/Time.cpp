#include "Engine/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine {
namespace {
std::shared_ptr<Clock> g_clock = std::make_shared<VirtualClock>();
// g_clock as the virtual clock when it is one: asked at the start of every frame, and a
// dynamic_cast there cost more than the rest of the frame's timing.
VirtualClock* g_virtual = static_cast<VirtualClock*>(g_clock.get());
double g_origin = 0.0;
double g_lastReading = 0.0;
} // namespace

double MonotonicClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Time::SetClock(std::shared_ptr<Clock> clock) {
    g_clock = std::move(clock);
    g_virtual = dynamic_cast<VirtualClock*>(g_clock.get());
    Reset();
}

Clock& Time::GetClock() { return *g_clock; }

VirtualClock* Time::Virtual() { return g_virtual; }

void Time::Reset() {
    g_origin = g_clock->Now();
    g_lastReading = g_origin;
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    time = unscaledTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
}

void Time::BeginFrame() {
    const double now = g_virtual ? g_virtual->Now() : g_clock->Now();
    const double elapsed = std::clamp(now - g_lastReading, 0.0, static_cast<double>(maximumDeltaTime));
    g_lastReading = now;
    realtimeSinceStartup = now - g_origin;
    unscaledDeltaTime = static_cast<float>(elapsed);
    deltaTime = unscaledDeltaTime * std::max(timeScale, 0.0f);
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    ++frameCount;
}

double Time::ReadRealtime() { return g_clock->Now() - g_origin; }

} // namespace Engine
