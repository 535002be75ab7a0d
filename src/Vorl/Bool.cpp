// Vorl::Bool: see Bool.h.
#include "Vorl/Bool.h"

#include "Engine/UI/EventSystem.h"

#include <cmath>

namespace Vorl {

bool Bool::ColorCompare(Engine::Color a, Engine::Color b, float accuracy) {
    // Truncation is done in floating point so that huge or NaN channels stay defined
    // (NaN never compares equal, as a cast to int could not promise).
    const auto same = [accuracy](float x, float y) { return std::trunc(x * accuracy) == std::trunc(y * accuracy); };
    return same(a.r, b.r) && same(a.g, b.g) && same(a.b, b.b) && same(a.a, b.a);
}

bool Bool::insideCircle(float radius, Engine::Vector3 from, Engine::Vector3 to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    return dx * dx + dy * dy < radius * radius;
}

bool Bool::IsPointerOverUIObject(const Engine::EventSystem* eventSystem) {
    return eventSystem && !Engine::EventSystem::RaycastAll(Engine::EventSystem::PointerPosition()).empty();
}

} // namespace Vorl
