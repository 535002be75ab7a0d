// One screen-shape preset of AspectRaito: a width and height (any unit, only their ratio
// counts) and the orthographic size to use on screens of about that shape.
#pragma once

#include <string>

struct AspectFilter {
    float width = 0.0f;
    float height = 0.0f;
    float orthoSize = 0.0f;

    // width / height, or 0 when either is 0.
    float Aspect() const { return width != 0.0f && height != 0.0f ? width / height : 0.0f; }
    // "Width: {0}, Height: {1}, Aspect: {2}".
    std::string ToString() const;
};
