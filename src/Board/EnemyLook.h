// How an enemy reads as a hazard and not as a second piece: a dark eight-pointed star (two
// turned blocks) around a small red core, slowly turning and breathing. The motion is on the
// look's own object under the enemy, so the enemy's collider and body stand still as the rules
// say; the extra parts hide and show with the enemy's mesh (its burst hides it).
#pragma once

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class MeshRenderer;
class SceneObject;
} // namespace Engine

class EnemyLook : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> spinner; // the parts' parent, turned and scaled here
    Engine::Ref<Engine::MeshRenderer> mesh;   // the enemy's own mesh (EnemyActor::Mesh)
    Engine::Ref<Engine::MeshRenderer> spikes, core;
    float degreesPerSecond = 60.0f;
    float breathSeconds = 1.6f; // one breath of the core, real seconds

    void OnEnable() override;
    void OnUpdate() override;

private:
    float _clock = 0.0f;
};
