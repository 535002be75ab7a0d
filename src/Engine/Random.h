// The engine's random generator, used on the main thread by the game's rules (random picks,
// capture ties). Seedable so that tests and tools can replay a run.
#pragma once

#include <cstdint>

namespace Engine::Random {

void InitState(uint32_t seed);
// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Uniform float in [0, 1].
float Value();

} // namespace Engine::Random
