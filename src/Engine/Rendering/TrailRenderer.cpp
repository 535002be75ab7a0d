#include "Engine/Rendering/TrailRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/Time.h"
#include "Engine/Transform.h"

namespace Engine {

void TrailRenderer::OnLateUpdate() {
    const double now = Time::time;
    std::erase_if(_points, [&](const Point& point) { return now - point.born > static_cast<double>(time); });
    if (!emitting) return;
    const Vector3 here = Transform().Position();
    if (_points.empty() || glm::distance(_points.back().position, here) >= minVertexDistance)
        _points.push_back({here, now});
}

} // namespace Engine
