// What one frame draws of the interface, in drawing order, gathered from the UI model with no
// graphics API: shown canvases by sorting order, each one's images and labels in hierarchy
// order, with rectangles in screen pixels (origin bottom-left). A backend turns rectangles
// into quads and labels into glyphs; tests read the list to see what would be drawn.
//   - A filled image along a straight edge (horizontal, vertical) is cut down to its shown
//     part here, with matching texture coordinates; a radial fill is left to the backend.
//   - The image on a button's own object takes the pressed look (darker) while the button is
//     held with the finger over it.
//   - Fully transparent elements and empty labels are skipped.
#pragma once

#include <string>
#include <vector>

#include "Engine/Math.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Rect.h"
#include "Engine/UI/Text.h"

namespace Engine {

struct UIDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect rect;
    Color color = Color::White();
    int canvasOrder = 0;

    // Image: the sprite's texture name (empty: a plain rectangle), the part of the picture
    // shown (u0, v0, u1, v1; v up), and a radial fill (amount < 1 cuts a sector away).
    std::string texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    bool radial = false;
    float radialAmount = 1.0f;
    int radialOrigin = 0;

    // Text: the string (UTF-8), its size in pixels, placement and font file.
    std::string text;
    float pixelSize = 0.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::string font;
};

class UIDrawList {
public:
    // How much darker a held button's image is drawn (colour × this).
    static constexpr float PressedTint = 0.78f;

    std::vector<UIDrawItem> items;

    // Reads every shown canvas for the current Engine::Screen.
    void Gather();
};

} // namespace Engine
