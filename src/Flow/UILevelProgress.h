// A stepped progress bar between two level numbers: state 0 fills it to StartFill, the states
// up to TotalStates - 3 share the span up to 1 - StartFill evenly, and state TotalStates - 2 fills
// it. Each change runs a 0.4 s fill tween from wherever the bar is; a change during a tween
// stops that tween where it is. Nothing in the game drives it yet.
#pragma once

#include <string>

#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Engine/Tween.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

class UILevelProgress : public Engine::Component {
public:
    static constexpr float FillSeconds = 0.4f;

    float StartFill = 0.17f;
    Engine::Ref<Engine::Image> FillImage;
    Engine::Ref<Engine::Text> FirstLevelText;
    Engine::Ref<Engine::Text> SecondLevelText;
    int TotalStates = 0;
    Engine::Tween _filltween;

    // The fill amount `state` stands for. A bar of fewer than three states has no steps
    // between empty and full: every state is full.
    float FillOf(int state) const;
    // Tweens the bar to the fill of `state`.
    void SetState(int state);
    void SetLevelTexts(const std::string& first, const std::string& second);
};
