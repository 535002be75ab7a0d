// An enemy: a solid obstacle placed by the level. It stands still, counts as painted ground
// while it is in LevelManager's list, and explodes (burst, then back to the "EnemyActor" pool
// 0.8 s later) when the capture paints the cell under it, when it starts to overlap a cell
// that is already painted, and, all at once, when the level is won. Touching one never ends
// an attempt. The destroy routine runs on the pool service's host, so it outlives the enemy
// object's deactivation and is cancelled by the next board build.
#pragma once

#include <memory>

#include "Board/LevelModel.h"
#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Engine/Routine.h"
#include "Engine/Tween.h"

class CellActor;

namespace Engine {
class BoxCollider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class TrailRenderer;
} // namespace Engine

class EnemyActor final : public Engine::Component {
public:
    static constexpr const char* Tag = "Enemy";
    static constexpr const char* LayerName = "Enemy";
    static constexpr int Layer = 8; // the physics layer named "Enemy"
    static constexpr float GrownScale = 0.9f;

    // The record it was placed from; a view into the loaded level (the editor reads it back).
    std::shared_ptr<EnemyModel> Model;
    Engine::Ref<Engine::Rigidbody> Body;
    Engine::Ref<Engine::MeshRenderer> Mesh;
    Engine::Ref<Engine::BoxCollider> Collider;
    Engine::Ref<Engine::TrailRenderer> Trail;
    Engine::Tween _moveSequence; // nothing starts one; stopped at reset and at the explosion
    Engine::Ref<Engine::ParticleSystem> BreakParticle;
    // The look's parent, which carries the record's StartRotation. The enemy object itself is
    // never turned: turned, its block's corners would reach into the rows and columns beside
    // its cell and catch the piece there.
    Engine::Ref<Engine::SceneObject> Turn;
    bool IsExploded = false;

    // Right after the pool lends the enemy: reset, keep the record, solid kinematic obstacle
    // standing square on the board, its look turned by the record's StartRotation.
    void ApplyModel(std::shared_ptr<EnemyModel> levelEnemyModel);
    // The turn of the look (Euler angles, degrees), as the record keeps it.
    Engine::Vector3 TurnAngles() const;
    void SetTurn(const Engine::Vector3& euler);
    void ResetActor();
    // Marks the enemy when the captured cell is the one under it (closer than 0.25).
    bool CheckIfCornered(const CellActor& cell);
    // Starts the destroy routine on the pool service's host.
    void Explode(float delay);
    static Engine::Routine DestroyCoroutine(Engine::Ref<EnemyActor> enemy, float delay);

    // Each time the pool lends it out: grows from nothing to 0.9 in 0.5 s.
    void OnEnable() override;
    void OnContact(Engine::Component& other) override;
    void OnTriggerEnter(Engine::Component& other) override;

private:
    Engine::Tween _grow;
};
