// Frame animations: which frames are shown in which order, completion calls, the one-step-per-
// engine-frame rule in real time, stop and restart, and the three places frames are shown.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Image.h"
#include "EngineFixture.h"
#include "Vorl/SimpleAnimationVariants.h"

using namespace Engine;

namespace {

// The name carries the index, so a check for "f2" tells which frame is shown.
std::vector<Sprite> Sprites(int count) {
    std::vector<Sprite> sprites;
    for (int i = 0; i < count; ++i) sprites.emplace_back("f" + std::to_string(i));
    return sprites;
}

class SimpleAnimationTest : public EngineTest {
protected:
    // One engine frame that lasts `seconds` of real time.
    void LongFrame(double seconds) {
        // RunFrames moves the clock by one FrameStep itself, so that much is taken off first.
        // Advancing by the full time would make the frame one step too long.
        Time::Virtual()->Advance(seconds - VirtualClock::FrameStep);
        RunFrames(1);
    }

    // A sprite animation on a new object; completions are counted.
    Vorl::SpriteAnimation* Make(int frames, bool loop, bool reverse, int rate = 10) {
        // The object's name matters: the message about missing frames quotes it, and the last test
        // looks for that text.
        SceneObject* object = SceneObject::Create("flag");
        renderer = object->AddComponent<SpriteRenderer>();
        object->SetActive(false); // set it up before it is enabled, as a scene would
        auto* animation = object->AddComponent<Vorl::SpriteAnimation>();
        animation->frameRate = rate;
        animation->Loop = loop;
        animation->Reverse = reverse;
        animation->Frames = Sprites(frames);
        // The counter belongs to the fixture, so all animations made in one test add to the same
        // number.
        animation->OnComplete([this] { ++completions; });
        object->SetActive(true);
        return animation;
    }

    // Points at the renderer of the latest Make call; an earlier animation's renderer is no longer
    // reachable through it.
    SpriteRenderer* renderer = nullptr;
    int completions = 0;
};

} // namespace

TEST_F(SimpleAnimationTest, FramesPlayInOrderAndEndsCallCompletion) {
    struct Case {
        const char* name;
        int frames;
        bool loop, reverse;
        int steps;
        std::vector<std::string> shown; // the sprite after each step
        int completions;
        bool playingAtEnd;
    };
    // In the forward loop a lap completes twice, on reaching f3 and on wrapping to f0, so 8 steps
    // over 4 frames give 4. The backward loop starts at f2, completes at f0 and again on wrapping
    // to f2, which makes 2 in 4 steps. Rows that play once have more steps than shown frames, to
    // prove that nothing moves after the end.
    const Case cases[] = {
        {"forward once stops on the last frame", 4, false, false, 6, {"f1", "f2", "f3"}, 1, false},
        {"looping completes on the last frame and on wrapping",
         4,
         true,
         false,
         8,
         {"f1", "f2", "f3", "f0", "f1", "f2", "f3", "f0"},
         4,
         true},
        {"backward once starts at the last frame", 4, false, true, 5, {"f2", "f1", "f0"}, 1, false},
        {"backward loop wraps to the last frame", 3, true, true, 4, {"f1", "f0", "f2", "f1"}, 2, true},
        {"one frame completes at every step", 1, true, false, 3, {"f0", "f0", "f0"}, 3, true},
        {"one frame once", 1, false, false, 3, {"f0"}, 1, false},
    };
    for (const Case& c : cases) {
        Application::ResetForTests();
        // The counter would otherwise carry the completions of the previous row into this one.
        completions = 0;
        Vorl::SpriteAnimation* animation = Make(c.frames, c.loop, c.reverse);
        EXPECT_TRUE(animation->isPlaying) << c.name;
        std::vector<std::string> shown;
        for (int step = 0; step < c.steps; ++step) {
            // lastFrame changes when the animation takes a step. Comparing sprite names would miss
            // the steps of a one-frame animation, which shows f0 again and again.
            const float stepBefore = animation->lastFrame;
            LongFrame(0.15); // longer than one animation frame (0.1 s), shorter than two
            if (animation->lastFrame != stepBefore) shown.push_back(renderer->sprite.name);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
        EXPECT_EQ(animation->isPlaying, c.playingAtEnd) << c.name;
    }
}

TEST_F(SimpleAnimationTest, StepsInRealTimeAtMostOncePerEngineFrame) {
    // Eight frames leave room for the five steps of this test without a wrap, so currentFrame
    // simply counts the steps.
    Vorl::SpriteAnimation* animation = Make(8, true, false, 10);
    // A quarter-second frame is worth two and a half animation frames: still one step.
    for (int frame = 1; frame <= 3; ++frame) {
        LongFrame(0.25);
        EXPECT_EQ(animation->currentFrame, frame);
    }
    // Short frames wait for the next tenth of a second to have passed.
    RunFrames(3); // 0.05 s
    EXPECT_EQ(animation->currentFrame, 3);
    RunFrames(6); // 0.15 s in all
    // The step falls due once a tenth of a second has passed; the 0.05 s or so left over is too
    // short for another, so the index rises by exactly one.
    EXPECT_EQ(animation->currentFrame, 4);
    // The game's time scale does not stop it.
    Time::timeScale = 0.0f;
    // Scaled time stands still now, so a step can come only from real time.
    LongFrame(0.15);
    EXPECT_EQ(animation->currentFrame, 5);
}

TEST_F(SimpleAnimationTest, StopRestartPauseAndEnableWorkOnTheFrameIndex) {
    Vorl::SpriteAnimation* animation = Make(4, true, false);
    int restarts = 0;
    animation->OnRestart([&] { ++restarts; });
    LongFrame(0.15);
    LongFrame(0.15);
    ASSERT_EQ(animation->currentFrame, 2);

    // Stop sets the index back to 0 at once but does not touch the renderer, so until the next
    // step the index and the shown sprite disagree.
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying);
    EXPECT_EQ(animation->currentFrame, 0);
    EXPECT_EQ(renderer->sprite.name, "f2") << "the shown sprite stays until the next step";
    LongFrame(0.15);
    EXPECT_EQ(renderer->sprite.name, "f2");

    animation->Restart();
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(animation->isPlaying);
    LongFrame(0.15);
    // Restart resumes from index 0, and a step advances the index before showing its frame, so f1
    // is the first new sprite and f0 is not shown.
    EXPECT_EQ(renderer->sprite.name, "f1");

    // Unlike Stop, Pause keeps the index: it stays at 1 through the long frame.
    animation->Pause();
    LongFrame(0.15);
    EXPECT_EQ(animation->currentFrame, 1);

    // Enabling again starts over (at the last frame when reversed); playOnEnable decides.
    animation->Reverse = true;
    animation->SetEnabled(false);
    animation->SetEnabled(true);
    EXPECT_TRUE(animation->isPlaying);
    EXPECT_EQ(animation->currentFrame, 3);
    // The flag takes effect at the next enabling. The animation was playing just before, so the
    // result also shows that its old playing state is not carried over.
    animation->playOnEnable = false;
    animation->SetEnabled(false);
    animation->SetEnabled(true);
    EXPECT_FALSE(animation->isPlaying);
}

TEST_F(SimpleAnimationTest, ImageAndMeshVariantsShowTheirFrames) {
    SceneObject* icon = SceneObject::Create("icon");
    auto* image = icon->AddComponent<Image>();
    // The frames must be in place before the component is enabled, because an animation enabled
    // without frames does not play.
    icon->SetActive(false);
    auto* imageAnimation = icon->AddComponent<Vorl::ImageAnimation>();
    imageAnimation->frameRate = 10;
    imageAnimation->Frames = Sprites(3);
    icon->SetActive(true);

    MaterialPtr water = Material::Create("Water");
    SceneObject* pond = SceneObject::Create("pond");
    auto* mesh = pond->AddComponent<MeshRenderer>(MeshKind::Quad, water);
    // This second renderer keeps using the shared material, standing for the other meshes that
    // must not change.
    SceneObject::Create("other pond")->AddComponent<MeshRenderer>(MeshKind::Quad, water);
    pond->SetActive(false);
    auto* meshAnimation = pond->AddComponent<Vorl::MeshAnimation>();
    meshAnimation->frameRate = 10;
    // The second argument names the texture. A mesh shows that texture and not the sprite's name,
    // so after one step the material must hold "waves2".
    meshAnimation->Frames = {Sprite("wave0", "waves"), Sprite("wave1", "waves2")};
    pond->SetActive(true);

    LongFrame(0.15);
    EXPECT_EQ(image->sprite.name, "f1");
    EXPECT_EQ(mesh->SharedMaterial()->MainTexture(), "waves2");
    EXPECT_NE(mesh->SharedMaterial(), water) << "the mesh's own material is animated";
    EXPECT_EQ(water->MainTexture(), "") << "other meshes with the shared material are not";
}

TEST_F(SimpleAnimationTest, NoFrameRateOrNoFramesNeverSteps) {
    Vorl::SpriteAnimation* still = Make(4, true, false, 0);
    // Taken as a frame length, 1 / -5 would be negative and any elapsed time would exceed it,
    // while rate 0 has no length at all. Both must stand still instead of stepping at each engine
    // frame.
    Vorl::SpriteAnimation* backwards = Make(4, true, false, -5);
    // Reverse playback begins at the last frame, which for no frames would be index -1; the index
    // has to stay 0.
    Vorl::SpriteAnimation* empty = Make(0, true, true, 10);
    for (int i = 0; i < 5; ++i) LongFrame(0.5);
    EXPECT_EQ(still->currentFrame, 0);
    EXPECT_EQ(backwards->currentFrame, 0);
    EXPECT_EQ(empty->currentFrame, 0);
    EXPECT_EQ(completions, 0);
    // All three objects are called flag, so a count of 1 shows that just the empty animation
    // reports, and that it does so once and not on each of the five frames.
    EXPECT_EQ(CountLog("[SimpleAnimation] flag has no frames; it does not play"), 1);
}
