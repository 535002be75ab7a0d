// The size of the drawing surface in pixels, set by the backend (headless: a portrait phone).
// `dpi` is the surface's pixels per inch: distances the player feels (how far a finger must
// move) are authored in points, 1/160 inch each (a phone's density-independent pixel, which is
// a CSS pixel in a phone's browser), and turned into pixels with PixelsPerPoint().
#pragma once

namespace Engine {

class Screen {
public:
    static constexpr float PointsPerInch = 160.0f;

    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 160.0f;
    static float Aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
    // Pixels of the drawing surface in one point (1 when the density is unknown).
    static float PixelsPerPoint() { return dpi > 0.0f ? dpi / PointsPerInch : 1.0f; }
};

} // namespace Engine
