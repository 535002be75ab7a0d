// An interface label: a string drawn in its rectangle with a font size (in reference units),
// colour and alignment. Labels do not take touches unless asked (raycastTarget false), so a
// label on a button never hides the button.
#pragma once

#include <string>

#include "Engine/UI/Graphic.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Font file name under Assets/Resources (empty: the default font).
    std::string font;

    Text() { raycastTarget = false; }
    explicit Text(std::string content, int size = 48, Color tint = Color::White()) : Text() {
        text = std::move(content);
        fontSize = size;
        color = tint;
    }
};

} // namespace Engine
