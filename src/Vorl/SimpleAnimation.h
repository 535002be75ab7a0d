// Vorl::SimpleAnimation: a frame animation that steps through a list of sprites at frameRate
// frames per second of real time (the game's time scale does not slow it), forward or in
// Reverse, once or in a Loop. Reaching either end (frame 0 or the last) runs the completion
// callback and, unless looping, stops. At most one frame is advanced per engine frame; a late
// frame is not made up. Variants decide where the sprite is shown (SimpleAnimationVariants.h).
// A frame rate of 0 or less, or an empty list, never steps (a warning is logged once).
#pragma once

#include <functional>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Rendering/Sprite.h"

namespace Vorl {

class SimpleAnimation : public Engine::Component {
public:
    int frameRate = 0; // frames per second; must be above 0
    bool playOnEnable = true;
    bool Loop = false;
    bool Reverse = false;
    std::function<void()> onCompleteCallback;
    std::function<void()> onRestartCallback;
    bool isPlaying = false;
    int currentFrame = 0;   // index into Frames
    float lastFrame = 0.0f; // Time::realtimeSinceStartup of the last step
    std::vector<Engine::Sprite> Frames;

    void Play() { isPlaying = true; }
    void Pause() { isPlaying = false; }
    // Stops and goes back to the first frame; the sprite shown stays until the next step.
    void Stop();
    // Back to the first frame, runs the restart callback, plays.
    void Restart();
    // The first frame: the last one when in Reverse. Shows nothing.
    void ResetFrame();
    void OnComplete(std::function<void()> callback) { onCompleteCallback = std::move(callback); }
    void OnRestart(std::function<void()> callback) { onRestartCallback = std::move(callback); }

    void OnEnable() override;
    void OnUpdate() override;

protected:
    // Shows Frames[currentFrame].
    virtual void OnFrameChange() = 0;

private:
    void AdvanceFrame();
    bool _warned = false;
};

} // namespace Vorl
