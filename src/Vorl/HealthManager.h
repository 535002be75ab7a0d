// Vorl::HealthManager: the scene's maker of health bars (a Vorl::Singleton). It builds bars
// from a template, hangs them under a carrier object at a common offset with the template's
// size whatever the carrier's scale, keeps the list of live ones and, when asked, holds them
// all at one world rotation (so bars stay level over turning carriers).
#pragma once

#include <string>
#include <vector>

#include "Engine/Math.h"
#include "Engine/Ref.h"
#include "Engine/Transform.h"
#include "Vorl/Health.h"
#include "Vorl/Singleton.h"

namespace Vorl {

class HealthManager : public Singleton<HealthManager> {
public:
    // Name of the object template new bars are built from; its root carries a Vorl::Health
    // (and the sprite renderer that draws it).
    std::string Source;
    // Local offset of every new bar from its carrier, added to each request's offset.
    Engine::Vector3 position{0.0f};
    // When set, every live bar is turned to `euler` each frame.
    bool lockRotation = false;
    // That rotation as Euler angles in degrees; turned into `euler` at the start step.
    Engine::Vector3 rotationConstraint{0.0f};
    // The bars made here that are still enabled.
    std::vector<Engine::Ref<Health>> Healths;
    Engine::Quaternion euler = Engine::Math::Identity();

    // Builds a bar under `handler` with a full value of `fullHealth`, at position + offset, sized
    // like the template; adds it to Healths. nullptr (and an error line) when the template is
    // missing or has no Vorl::Health.
    Health* CreateHealth(int fullHealth, Engine::Vector3 offset, Engine::Transform& handler);
    // The same, then turns the bar to `rotation` in the world.
    Health* CreateHealth(int fullHealth, Engine::Vector3 offset, Engine::Quaternion rotation,
                         Engine::Transform& handler);
    // Forgets a bar (it stays in the scene).
    void Remove(Health* health);

    void OnStart() override;
    // Late, so the bars are levelled after their carriers have turned this frame.
    void OnLateUpdate() override;
};

} // namespace Vorl
