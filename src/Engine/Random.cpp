/*
 * Draws numbers from one shared Mersenne Twister, seeded from the random device at first use and
 * restarted by InitState.
 */
#include "Engine/Random.h"

#include <random>

namespace Engine::Random {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}
} // namespace

void InitState(uint32_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Generator());
}

float Value() { return Range(0.0f, 1.0f); }

} // namespace Engine::Random
