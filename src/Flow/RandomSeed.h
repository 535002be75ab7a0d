// Repeatable pseudo-random picks by level number: a 5000-entry noise table made once from the
// scene's `seed`, and GetSeed(noise, targetLevel), an index below targetLevel that is the same
// for the same noise and seed. The paint colour of each level and the repeat-level pick come
// from it. A persistent scene component (the first one created survives scene loads).
#pragma once

#include <cstdint>
#include <vector>

#include "Vorl/ManagerSingleton.h"

class RandomSeed : public Vorl::ManagerSingleton<RandomSeed> {
public:
    static constexpr int32_t maxNoise = 5000;

    int32_t seed = 0;                                // set in the scene
    std::vector<float> noiseValues;                  // maxNoise entries once filled
    int32_t level = 0, noise = 0, unlockedLevel = 0; // kept with the component; no rule uses them

    // Fills the noise table on the first frame.
    void OnStart() override;

    // Seeds the engine's generator with `seed` and fills entries 4999 down to 1 with uniform
    // draws from [0, 1]; entry 0 stays 0. Runs once: GetSeed fills the table itself when it is
    // called before this component's first frame.
    void FillNoise();

    // Round-half-even of targetLevel x noiseValues[noise], at most targetLevel - 1 and never
    // below 0 ("ERROR OVER LOAD!" is logged when the product rounds to targetLevel). A noise
    // outside the table falls back to a draw of the engine's generator from 1 to targetLevel - 1,
    // under the same bounds.
    int GetSeed(int noise, int targetLevel);
};
