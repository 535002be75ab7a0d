// The size of the drawing surface in pixels, set by the backend (headless: a portrait phone).
#pragma once

namespace Engine {

class Screen {
public:
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 160.0f;
    static float Aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

} // namespace Engine
