/*
 * Moves an index through the sprite list from the per-frame update and leaves showing the sprite
 * to the subclass's OnFrameChange. Enabling sets the play flag, the clock and the start index;
 * after that, an update either returns early or advances one frame. The completion callback runs
 * before the new sprite is shown.
 */
#include "Vorl/SimpleAnimation.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"

namespace Vorl {

void SimpleAnimation::Stop() {
    isPlaying = false;
    ResetFrame();
}

void SimpleAnimation::Restart() {
    ResetFrame();
    if (onRestartCallback) onRestartCallback();
    isPlaying = true;
}

void SimpleAnimation::ResetFrame() { currentFrame = Reverse ? std::max(static_cast<int>(Frames.size()) - 1, 0) : 0; }

void SimpleAnimation::OnEnable() {
    isPlaying = playOnEnable;
    lastFrame = static_cast<float>(Engine::Time::realtimeSinceStartup);
    ResetFrame();
}

void SimpleAnimation::OnUpdate() {
    if (!isPlaying) return;
    if (frameRate <= 0 || Frames.empty()) {
        if (!_warned) {
            _warned = true;
            Engine::Log::Warning("[SimpleAnimation] " + Object().Name() +
                                 (Frames.empty() ? " has no frames" : " needs a frame rate above 0") +
                                 "; it does not play");
        }
        return;
    }
    const float now = static_cast<float>(Engine::Time::realtimeSinceStartup);
    // At 10 frames per second a step waits until 0.1 s have passed since lastFrame.
    if (now - 1.0f / static_cast<float>(frameRate) < lastFrame) return;
    lastFrame = now;
    AdvanceFrame();
}

void SimpleAnimation::AdvanceFrame() {
    const int count = static_cast<int>(Frames.size());
    // Needs a non-empty list, which OnUpdate has checked: with no frames, last would be -1 and the
    // clamp bounds reversed.
    const int last = count - 1;
    // The list may have been changed since the index was set: keep it inside.
    currentFrame = std::clamp(currentFrame, 0, last);
    if (Reverse) currentFrame = currentFrame - 1 < 0 ? last : currentFrame - 1;
    else
        currentFrame = currentFrame + 1 >= count ? 0 : currentFrame + 1;
    // Both ends count, so looping forward over 4 frames completes at 3 and again at 0.
    if (currentFrame == 0 || currentFrame == last) {
        if (onCompleteCallback) onCompleteCallback();
        if (!Loop) isPlaying = false;
    }
    OnFrameChange();
}

} // namespace Vorl
