// The in-game element: a level bar and two level numbers on their own canvas. The board hands
// it the painted share after each build and each closed trail (found through UIContext), and
// the bar's fill follows it. The game keeps the element's canvas off, so the share is not shown.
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

    // `val`: the painted share, 0 to 1; the bar is filled that far at once.
    void UpdateLevelFill(float val);
};
