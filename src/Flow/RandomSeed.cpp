#include "Flow/RandomSeed.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Vorl/Rounding.h"

void RandomSeed::OnStart() { FillNoise(); }

void RandomSeed::FillNoise() {
    if (static_cast<int32_t>(noiseValues.size()) == maxNoise) return;
    Engine::Random::InitState(static_cast<uint32_t>(seed));
    noiseValues.assign(maxNoise, 0.0f);
    for (int32_t i = maxNoise - 1; i >= 1; --i) noiseValues[i] = Engine::Random::Value();
    Engine::Log::Info("Init noise: " + std::to_string(maxNoise));
}

int RandomSeed::GetSeed(int noiseIndex, int targetLevel) {
    FillNoise();
    // The bounds also hold for the fallback: an index of targetLevel or a negative one would
    // name a level that is not unlocked or a colour that does not exist.
    const auto bounded = [targetLevel](int v) {
        return std::max(0, std::min(v, Vorl::detail::SaturatingAdd(targetLevel, -1)));
    };
    if (noiseIndex < 0 || noiseIndex >= maxNoise) return bounded(Engine::Random::Range(1, targetLevel));
    const float product = static_cast<float>(targetLevel) * noiseValues[noiseIndex];
    const int v = Vorl::detail::SaturateToInt(Vorl::detail::RoundHalfEven(product));
    if (targetLevel >= 1 && v == targetLevel) Engine::Log::Error("ERROR OVER LOAD!");
    return bounded(v);
}
