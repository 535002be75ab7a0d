// The adaptive render scale fed with frame times written as runs: "." a frame on time (16.7 ms),
// "x" a missed one (40 ms), "z" the page asleep (2 s); "x3 .120" is three missed frames, then
// 120 on time. Each row is a device ratio, a run of frames and the scale it ends at.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Engine/Rendering/RenderScale.h"

using Engine::RenderScale;

namespace {

// Feeds the runs to `scale`; returns how many times the scale changed.
int Feed(RenderScale& scale, const std::string& runs) {
    std::istringstream words(runs);
    std::string word;
    int changes = 0;
    while (words >> word) {
        const double seconds = word[0] == '.' ? 1.0 / 60.0 : word[0] == 'x' ? 0.040 : 2.0;
        const int count = word.size() > 1 ? std::stoi(word.substr(1)) : 1;
        for (int i = 0; i < count; ++i) changes += scale.AddFrame(seconds) ? 1 : 0;
    }
    return changes;
}

struct Case {
    const char* what;
    float deviceRatio;
    const char* frames;
    float scale;
};

// Settings as shipped: cap 2, floor 0.75, a step of 0.8, three misses in 30 frames lower,
// 120 calm frames raise, a failed raise doubles the wait.
const Case Cases[] = {
    {"a ratio-3 phone starts at the cap", 3.0f, "", 2.0f},
    {"a ratio-1 screen starts at its own ratio", 1.0f, "", 1.0f},
    {"frames on time keep the top", 3.0f, ".600", 2.0f},
    {"three misses in a window step down once", 3.0f, "x3", 1.6f},
    {"two misses in a window do nothing", 3.0f, "x2 .40 x2 .40 x2", 2.0f},
    {"misses go on: down step by step", 3.0f, "x3 x3", 1.28f},
    {"never below the floor", 3.0f, "x300", 0.75f},
    {"the page asleep is no missed frame", 3.0f, "z z z z z", 2.0f},
    {"a calm stretch after a step down climbs back", 3.0f, "x3 .120", 2.0f},
    {"not yet calm enough", 3.0f, "x3 .119", 1.6f},
    {"a miss restarts the calm", 3.0f, "x3 .100 x .100", 1.6f},
    {"a raise that misses at once waits twice as long", 3.0f, "x3 .120 x3 .120", 1.6f},
    {"... and then climbs", 3.0f, "x3 .120 x3 .240", 2.0f},
    {"a raise that holds keeps the shorter wait", 3.0f, "x3 .120 .300 x3 .120", 2.0f},
};

TEST(RenderScaleTest, FrameTimesSetTheScale) {
    for (const Case& row : Cases) {
        RenderScale scale;
        scale.Reset(row.deviceRatio);
        Feed(scale, row.frames);
        EXPECT_NEAR(scale.Scale(), row.scale, 1e-4f) << row.what << " (" << row.frames << ")";
    }
}

// A machine that misses frames at every scale settles at the floor; one that holds everywhere
// stays at the top; neither keeps changing the scale.
TEST(RenderScaleTest, SettlesInsteadOfSwinging) {
    RenderScale slow;
    slow.Reset(3.0f);
    Feed(slow, "x600");
    EXPECT_EQ(Feed(slow, "x600"), 0);
    EXPECT_FLOAT_EQ(slow.Scale(), slow.GetSettings().floor);

    // Misses only above 1.6: the scale visits 2 now and then, each time after a longer wait.
    RenderScale edge;
    edge.Reset(3.0f);
    int raises = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        const bool tooFine = edge.Scale() > 1.7f;
        const float before = edge.Scale();
        edge.AddFrame(tooFine ? 0.040 : 1.0 / 60.0);
        raises += edge.Scale() > before ? 1 : 0;
    }
    // Waits of 2, 4, 8, 16 and then 30 s at most: a handful of tries in two minutes, not one
    // every two seconds.
    EXPECT_GE(raises, 3);
    EXPECT_LE(raises, 8);
}

} // namespace
