/*
 * Ages a trail's points, then records the object's position. Expiry comes first, so a trail that
 * no longer emits can go idle in the same call that drops its last point.
 */
#include "Engine/Rendering/TrailRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>

#include "Engine/Time.h"
#include "Engine/Transform.h"

namespace Engine {

void TrailRenderer::OnLateUpdate() {
    const double now = Time::time;
    auto expired = [&](const Point& point) { return now - point.born > static_cast<double>(time); };
    if (_points.empty()) {
        _inBirthOrder = true;
    } else if (_inBirthOrder) {
        // Points recorded in birth order expire oldest first: only the front needs looking at.
        size_t old = 0;
        while (old < _points.size() && expired(_points[old])) ++old;
        _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(old));
    } else {
        std::erase_if(_points, expired);
    }
    if (!_emitting) {
        if (_points.empty()) SetIdle(LateUpdateHook, true);
        return;
    }
    const Vector3 here = Transform().Position();
    if (_points.empty() || glm::distance(_points.back().position, here) >= minVertexDistance) {
        // If the clock falls from 40 to 0, a point born at 0 follows one born at 40 and expires
        // before it. A front-only scan would miss it, so full scans run until the list is empty.
        if (!_points.empty() && now < _points.back().born) _inBirthOrder = false; // the clock was started anew
        _points.push_back({here, now});
    }
}

} // namespace Engine
