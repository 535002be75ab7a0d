// A trail: points left behind a moving object, drawn as a ribbon that narrows and fades from
// the object back to the oldest point. While `emitting` is on, the object's world position is
// recorded each frame after the late updates once it has moved minVertexDistance from the last
// point; points older than `time` seconds (scaled time) are dropped. Clear() forgets them all
// (the piece's trail is cleared when an attempt starts or restarts).
#pragma once

#include <vector>

#include "Engine/Math.h"
#include "Engine/Rendering/LiveList.h"
#include "Engine/Rendering/Renderer.h"

namespace Engine {

class TrailRenderer : public Renderer {
public:
    struct Point {
        Vector3 position{0.0f};
        double born = 0.0; // Time::time when recorded
    };

    float time = 5.0f;       // seconds a point lives
    float startWidth = 1.0f; // at the object
    float endWidth = 0.0f;   // at the oldest point
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;

    const std::vector<Point>& Points() const { return _points; }
    int PositionCount() const { return static_cast<int>(_points.size()); }
    void Clear() { _points.clear(); }
    // Whether new points are recorded (on by default); a trail that records none and has none
    // left has nothing to do and leaves the late updates until it records again.
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) {
        _emitting = emitting;
        if (emitting) SetIdle(LateUpdateHook, false);
    }

    // Records and ages points; the frame loop calls it through OnLateUpdate.
    void OnLateUpdate() override;

    static const std::vector<TrailRenderer*>& All() { return LiveList<TrailRenderer>::All(); }

private:
    std::vector<Point> _points;
    bool _emitting = true;
    bool _inBirthOrder = true; // every point was born no earlier than the one before it
    LiveList<TrailRenderer> _live{this};
};

} // namespace Engine
