// Adaptive resolution: how many device pixels per layout pixel (a CSS pixel in the browser) the
// world is drawn at, chosen from the times between the frames the player sees. It starts at
// the device's ratio capped at `cap`; a stretch with missed frames steps it down, a long
// stretch with none steps it back up, and a step up that missed again is tried later and later,
// so the scale settles rather than swinging. It knows no graphics: the platform draws the world
// at Scale() and the interface at its own full resolution, so the text stays sharp.
#pragma once

#include <array>

namespace Engine {

class RenderScale {
public:
    struct Settings {
        float cap = 2.0f;       // never more device pixels per layout pixel than this
        float floor = 0.75f;    // never fewer
        float step = 0.8f;      // one step down multiplies the scale by this
        double missed = 0.025;  // a frame later than this (seconds) was missed (60 Hz: 16.7 ms)
        double ignored = 0.25;  // a gap longer than this is the page asleep, not a slow frame
        int window = 30;        // frames judged together
        int missesToLower = 3;  // missed frames in a window that step the scale down
        int calmToRaise = 120;  // frames in a row with none missed before a step up
        int longestCalm = 1800; // the wait before a step up grows to no more than this
    };

    RenderScale() = default;
    explicit RenderScale(const Settings& settings) : _settings(settings) {}

    // Starts again from the device's own ratio (a new screen, a turned phone).
    void Reset(float deviceRatio);
    // One frame shown `seconds` after the previous one. True when the scale changed.
    bool AddFrame(double seconds);

    float Scale() const { return _scale; }
    float Top() const { return _top; }
    const Settings& GetSettings() const { return _settings; }

private:
    bool StepDown();
    bool StepUp();

    Settings _settings;
    float _top = 1.0f;              // the device's ratio, capped
    float _scale = 1.0f;            // the scale in use
    std::array<bool, 64> _recent{}; // the window's frames, missed or not (a ring)
    int _recentCount = 0, _recentAt = 0, _missesInWindow = 0;
    int _calm = 0;        // frames since the last miss
    int _calmNeeded = 0;  // frames of calm before the next step up
    int _sinceRaise = -1; // frames since the last step up (-1: none since the reset)
};

} // namespace Engine
