#include "Engine/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine {
namespace {
std::shared_ptr<Clock> g_clock = std::make_shared<VirtualClock>();
double g_origin = 0.0;
double g_lastReading = 0.0;
} // namespace

double MonotonicClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Time::SetClock(std::shared_ptr<Clock> clock) {
    g_clock = std::move(clock);
    Reset();
}

Clock& Time::GetClock() { return *g_clock; }

VirtualClock* Time::Virtual() { return dynamic_cast<VirtualClock*>(g_clock.get()); }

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
    const double now = g_clock->Now();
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
