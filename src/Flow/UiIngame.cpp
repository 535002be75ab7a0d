/*
 * Sets the level bar's fill directly, clamped to 0 through 1.
 */
#include "Flow/UiIngame.h"

#include <algorithm>

#include "Engine/UI/Image.h"

void UiIngame::UpdateLevelFill(float val) {
    if (Engine::Image* fill = LevelFill.Get()) fill->SetFillAmount(std::clamp(val, 0.0f, 1.0f));
}
