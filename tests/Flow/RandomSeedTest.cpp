// RandomSeed: the noise table and GetSeed's rounding and bounds.
#include <gtest/gtest.h>

#include "Engine/SceneObject.h"
#include "EngineFixture.h"
#include "Flow/RandomSeed.h"

namespace {

// Checks how a noise table made from a seed becomes bounded level picks. The table is filled once,
// by the first frame or by an earlier pick, and a pick scales one entry by the target. Make
// returns a component that has not started, so a test can change the table or ask for a pick
// before running frames.
class RandomSeedTest : public EngineTest {
protected:
    RandomSeed& Make(int seed) {
        RandomSeed* made = Engine::SceneObject::Create("seed")->AddComponent<RandomSeed>();
        made->seed = seed;
        return *made;
    }
};

} // namespace

TEST_F(RandomSeedTest, TheTableIsFilledOnceAtStartFromTheSeed) {
    RandomSeed& seed = Make(42);
    EXPECT_TRUE(seed.noiseValues.empty());
    RunFrames(2);
    ASSERT_EQ(seed.noiseValues.size(), 5000u);
    EXPECT_EQ(seed.noiseValues[0], 0.0f);
    for (float value : seed.noiseValues) {
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
    EXPECT_EQ(CountLog("Init noise: 5000"), 1);

    RandomSeed other; // the same seed gives the same table, and so the same picks
    other.seed = 42;
    other.FillNoise();
    EXPECT_EQ(other.noiseValues, seed.noiseValues);
    other.seed = 43;
    // Emptied first, so that no value made from seed 42 can remain in the comparison.
    other.noiseValues.clear();
    other.FillNoise();
    EXPECT_NE(other.noiseValues, seed.noiseValues);
}

TEST_F(RandomSeedTest, APickBeforeTheFirstFrameFindsTheTableReady) {
    RandomSeed& seed = Make(7);
    const int pick = seed.GetSeed(3, 10);
    EXPECT_EQ(seed.noiseValues.size(), 5000u);
    RunFrames(1);
    EXPECT_EQ(seed.GetSeed(3, 10), pick) << "starting does not make a new table";
    EXPECT_EQ(CountLog("Init noise: 5000"), 1);
}

TEST_F(RandomSeedTest, ThePickRoundsHalvesToEvenAndStaysBelowTheTarget) {
    RandomSeed& seed = Make(1);
    // Filled by hand because no frame has run, and the entries below must exist before they are
    // overwritten.
    seed.FillNoise();
    seed.noiseValues[10] = 0.5f;
    seed.noiseValues[11] = 1.0f;
    seed.noiseValues[12] = 0.25f;
    seed.noiseValues[13] = 0.96f;
    struct Case {
        int noise, target, expected;
        bool overload;
    };
    // The pick is the entry times the target, rounded, then held to target - 1 with a logged
    // error: 0.96 x 10 = 9.6 rounds to 10 and becomes 9, while 0.96 x 100 = 96 is within the
    // bound.
    const Case cases[] = {
        {10, 5, 2, false},  // 2.5 goes to 2
        {10, 7, 4, false},  // 3.5 goes to 4
        {12, 10, 2, false}, // 2.5 again
        {11, 10, 9, true},  // 10 is over the bound
        {13, 10, 9, true},  // 9.6 rounds to 10, over the bound too
        {13, 100, 96, false},
    };
    for (const Case& c : cases) {
        logLines.clear();
        EXPECT_EQ(seed.GetSeed(c.noise, c.target), c.expected) << c.noise << " x " << c.target;
        EXPECT_EQ(CountLog("ERROR OVER LOAD!"), c.overload ? 1 : 0) << c.noise << " x " << c.target;
    }
    for (int target : {1, 2, 7, 200}) EXPECT_EQ(seed.GetSeed(0, target), 0) << target;
    for (int noise = 0; noise < 5000; noise += 97) EXPECT_EQ(seed.GetSeed(noise, 1), 0) << noise;
}

TEST_F(RandomSeedTest, NoiseOutsideTheTableFallsBackToTheGeneratorWithinTheSameBounds) {
    RandomSeed& seed = Make(1);
    for (int i = 0; i < 200; ++i) {
        const int pick = seed.GetSeed(5000 + i, 6);
        // The generator's picks start at 1, not 0, so target 6 gives 1 to 5. Target 1 has no such
        // value and gives 0.
        EXPECT_GE(pick, 1);
        EXPECT_LE(pick, 5);
        EXPECT_EQ(seed.GetSeed(5000 + i, 1), 0) << "never the target itself";
        EXPECT_EQ(seed.GetSeed(-1 - i, 1), 0) << "a negative noise does not index the table";
    }
}
