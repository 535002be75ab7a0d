/*
 * Runs an enemy from placement to its return to the pool. ApplyModel clears what an earlier use
 * left behind and sets up collider and body; after that, contacts and captures drive it.
 * CheckIfCornered only sets IsExploded, while the burst itself comes from Explode, which
 * OnTriggerEnter also calls. Explode hands over to DestroyCoroutine, which gives the object back
 * through the board, or straight to the pool when there is no board.
 */
#include "Board/EnemyActor.h"

#include "Board/CellActor.h"
#include "Board/LevelManager.h"
#include "Engine/ObjectPool.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Rendering/TrailRenderer.h"
#include "Engine/SceneObject.h"
#include "Flow/GameManager.h"

void EnemyActor::ApplyModel(std::shared_ptr<EnemyModel> levelEnemyModel) {
    ResetActor();
    Model = std::move(levelEnemyModel);
    Transform().SetRotation(Engine::Math::Identity());
    SetTurn(Model ? Model->StartRotation : Engine::Vector3(0.0f));
    Object().SetLayer(Layer);
    if (Collider) {
        Collider->isTrigger = false;
        // DestroyCoroutine switches the collider off, so a reused enemy needs it on again.
        Collider->SetEnabled(true);
    }
    if (Body) Body->isKinematic = true;
}

Engine::Vector3 EnemyActor::TurnAngles() const {
    return Turn ? Turn->Transform().LocalEulerAngles() : Engine::Vector3(0.0f);
}

void EnemyActor::SetTurn(const Engine::Vector3& euler) {
    if (Turn) Turn->Transform().SetLocalEulerAngles(euler);
}

void EnemyActor::ResetActor() {
    _moveSequence.Kill(false);
    if (Trail) Trail->SetEmitting(false);
    IsExploded = false;
    if (Mesh) Mesh->isVisible = true;
}

bool EnemyActor::CheckIfCornered(const CellActor& cell) {
    if (IsExploded) return false;
    const Engine::Vector3 mine = Transform().Position(), theirs = cell.Transform().Position();
    // Depth is left out of the distance. An enemy at (3, 4.2) matches the cell at (3, 4), being
    // 0.2 away; exactly 0.25 does not match. Once marked, later calls return false until
    // ResetActor clears the mark.
    if (glm::distance(Engine::Vector2(mine.x, mine.y), Engine::Vector2(theirs.x, theirs.y)) < 0.25f) {
        IsExploded = true;
        return true;
    }
    return false;
}

void EnemyActor::Explode(float delay) {
    if (Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get())
        pool->StartRoutine(DestroyCoroutine(this, delay));
}

// The reference is held by value in the routine's own frame and tested again after each wait, as
// the enemy may be gone by then.
Engine::Routine EnemyActor::DestroyCoroutine(Engine::Ref<EnemyActor> enemy, float delay) {
    if (!enemy) co_return;
    // No longer an obstacle from the moment it is sent to explode.
    enemy->_moveSequence.Kill(false);
    if (enemy->Collider) enemy->Collider->SetEnabled(false);
    co_await Engine::WaitSeconds(delay);
    if (!enemy) co_return;
    enemy->IsExploded = true;
    if (enemy->BreakParticle) enemy->BreakParticle->Play();
    if (enemy->Mesh) enemy->Mesh->isVisible = false;
    co_await Engine::WaitSeconds(0.8f);
    if (!enemy) co_return;
    if (LevelManager* board = LevelManager::instance.Get()) board->ReturnEarly(enemy->Object());
    else if (Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get())
        pool->Return(&enemy->Object());
}

void EnemyActor::OnEnable() {
    // Stops a growth still running from an earlier enable, so two tweens never write the scale
    // together.
    _grow.Kill(false);
    Transform().SetLocalScale(Engine::Vector3(0.0f));
    _grow = Engine::Tween::Scale(Transform(), GrownScale, 0.5f);
}

void EnemyActor::OnContact(Engine::Component& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (GameManager* manager = GameManager::Instance()) manager->GameOver();
}

void EnemyActor::OnTriggerEnter(Engine::Component& other) {
    if (other.Object().CompareTag("Player")) {
        if (GameManager* manager = GameManager::Instance()) manager->GameOver();
        return;
    }
    if (!other.Object().CompareTag("Cell")) return;
    // Trail and unpainted cells have IsDrawn false and leave the enemy alone.
    if (const CellActor* cell = other.GetComponent<CellActor>(); cell && cell->IsDrawn) Explode(0.0f);
}
