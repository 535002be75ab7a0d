// The in-game element: a level bar and two level numbers on their own canvas. The board hands
// it the painted share after each build and each closed trail (found through UIContext); the
// game does not show the share, so the element takes it and changes nothing.
#pragma once

#include "Engine/Ref.h"
#include "Engine/Tween.h"
#include "Flow/UIElement.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

class UiIngame : public UIElement {
public:
    Engine::Ref<Engine::Image> LevelFill;
    Engine::Ref<Engine::Text> FirstLevelText;
    Engine::Ref<Engine::Text> SecondLevelText;
    Engine::Tween _fillTween;

    UiIngame() = default;

    // `val`: the painted share, 0 to 1. Not shown.
    void UpdateLevelFill(float /*val*/) {}
};
