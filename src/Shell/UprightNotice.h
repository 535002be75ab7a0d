// The screen that asks for the phone to be turned upright. The game is laid out in portrait;
// on a screen too short for that layout's controls to stay thumb-sized and not shaped like a
// phone held upright (a phone on its side, whose browser page gives the game a 3:4 column of
// its height), every scene is covered by this notice, which takes every touch, until the
// screen is upright again. A screen tall enough (a computer's browser window, a tablet) plays
// the portrait layout as before, and so does a small phone held upright.
#pragma once

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class Canvas;
} // namespace Engine

class UprightNotice : public Engine::Component {
public:
    // The least height, in points (CSS pixels; 160 a physical inch), at which the portrait
    // layout's 1920 reference units keep its controls 44 points tall.
    static constexpr float LeastHeightPoints = 640.0f;
    // Width over height at and beyond which a screen is not a phone held upright (phones are
    // 9:16 and narrower, the browser page's column at most 3:4).
    static constexpr float LeastAspect = 0.7f;

    Engine::Ref<Engine::Canvas> canvas; // the notice's own canvas, above everything

    // Whether a screen of that many pixels at that density asks to be turned upright.
    static bool Wanted(int width, int height, float dpi);

    void OnStart() override { Follow(); }
    void OnUpdate() override { Follow(); }
    bool Showing() const;

private:
    void Follow();
};
