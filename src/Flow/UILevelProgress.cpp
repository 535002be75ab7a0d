/*
 * Turns a step number into a fill amount and tweens the bar to it.
 */
#include "Flow/UILevelProgress.h"

#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

float UILevelProgress::FillOf(int state) const {
    const int steps = TotalStates - 2;
    if (state == steps || steps <= 0) return 1.0f;
    // With TotalStates 5 and StartFill 0.17, state 1 gives 0.17 + 0.66 / 3 = 0.39.
    return StartFill + static_cast<float>(state) * (1.0f - 2.0f * StartFill) / static_cast<float>(steps);
}

void UILevelProgress::SetState(int state) {
    _filltween.Kill(false);
    if (FillImage) _filltween = Engine::Tween::FillAmount(*FillImage, FillOf(state), FillSeconds);
}

void UILevelProgress::SetLevelTexts(const std::string& first, const std::string& second) {
    if (FirstLevelText) FirstLevelText->text = first;
    if (SecondLevelText) SecondLevelText->text = second;
}
