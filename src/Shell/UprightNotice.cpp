/*
 * Measures the screen on start and on each frame step, and shows or hides the notice's canvas to
 * match.
 */
#include "Shell/UprightNotice.h"

#include "Engine/Screen.h"
#include "Engine/UI/Canvas.h"

bool UprightNotice::Wanted(int width, int height, float dpi) {
    // Unusable measures never raise the notice, and both divisions below keep a non-zero divisor.
    if (width <= 0 || height <= 0 || dpi <= 0.0f) return false;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // 2400x1080 at 480 dpi: aspect 2.22, height 1080 * 160 / 480 = 360 points, so the notice is
    // wanted.
    return aspect >= LeastAspect && static_cast<float>(height) * 160.0f / dpi < LeastHeightPoints;
}

bool UprightNotice::Showing() const { return canvas && canvas->Enabled(); }

void UprightNotice::Follow() {
    const bool wanted = Wanted(Engine::Screen::width, Engine::Screen::height, Engine::Screen::dpi);
    if (canvas && canvas->Enabled() != wanted) canvas->SetEnabled(wanted);
}
