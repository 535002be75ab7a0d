// Utility: the non-template helpers and the per-thread generator. See Utility.h.
#include "Vorl/Utility.h"

#include <atomic>
#include <chrono>
#include <cstdint>

Engine::Vector3 Utility::SetX(Engine::Vector3 vector, float x) {
    vector.x = x;
    return vector;
}
Engine::Vector3 Utility::SetY(Engine::Vector3 vector, float y) {
    vector.y = y;
    return vector;
}
Engine::Vector3 Utility::SetZ(Engine::Vector3 vector, float z) {
    vector.z = z;
    return vector;
}
Engine::Vector2 Utility::SetX(Engine::Vector2 vector, float x) {
    vector.x = x;
    return vector;
}
Engine::Vector2 Utility::SetY(Engine::Vector2 vector, float y) {
    vector.y = y;
    return vector;
}

namespace {
// Threads are numbered in the order they first need a generator, so two threads that start in
// the same millisecond still get different seeds.
std::uint32_t NextThreadNumber() {
    static std::atomic<std::uint32_t> counter{0};
    return ++counter;
}

std::uint32_t ThreadSeed() {
    // The steady clock counts from system start on the platforms we ship on.
    const auto sinceStart =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    // Unsigned arithmetic: the product is meant to wrap.
    return static_cast<std::uint32_t>(sinceStart.count()) * 31u + NextThreadNumber();
}
} // namespace

std::mt19937& Utility::ThreadSafeRandom() {
    thread_local std::mt19937 generator(ThreadSeed());
    return generator;
}

Engine::Color Utility::ChangeColorBrightness(Engine::Color color, float correctionFactor) {
    const auto adjust = [correctionFactor](float channel) {
        float c = channel * 255.0f;
        if (correctionFactor >= 0.0f) c += (255.0f - c) * correctionFactor;
        else
            c *= 1.0f + correctionFactor;
        return c / 255.0f;
    };
    return {adjust(color.r), adjust(color.g), adjust(color.b), 1.0f};
}
