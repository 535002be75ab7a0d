#include "Board/CellActor.h"

#include "Board/CellRise.h"
#include "Board/GameConfig.h"
#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Tween.h"
#include "Flow/GameManager.h"

namespace {

Engine::MaterialPtr SharedMaterial(Engine::MaterialPtr GameManager::*material) {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->*material : nullptr;
}

} // namespace

void CellActor::DrawCell(bool isComplete) {
    if (isComplete) {
        if (_mesh) _mesh->SetSharedMaterial(SharedMaterial(&GameManager::CellShadowMaterial));
        const bool wasDrawn = IsDrawn, wasDrawing = IsDrawing;
        IsDrawing = false;
        IsDrawn = true;
        Changed(wasDrawn, wasDrawing);
        if (!Top) return;
        Top->isVisible = true;
        // Drop to the board first, then rise toward the camera: a painted cell visibly pops up.
        CellRise::Start(*Top);
        return;
    }
    if (IsDrawing) return;
    // The trail colour follows the piece: it shows once the piece has gone about 0.6 units on.
    // The change is not cancelled by a later paint or reset.
    float speed = 0.0f;
    if (PlayerActor* piece = PlayerActor::instance.Get(); piece && piece->Body)
        speed = glm::length(piece->Body->velocity);
    const float delay = speed > 0.01f ? 0.6f / speed : 0.0f; // a piece at rest would never show it
    Engine::Ref<Engine::MeshRenderer> tile = _mesh;
    Engine::Tween::DelayedCall(delay, [tile] {
        if (tile) tile->SetSharedMaterial(SharedMaterial(&GameManager::DrawingCellMaterial));
    }).SetUpdateRealTime();
    IsDrawing = true;
    Changed(IsDrawn, false);
}

void CellActor::ResetActor() {
    if (_mesh) _mesh->SetSharedMaterial(SharedMaterial(&GameManager::DefaultCellMaterial));
    if (Top) Top->SetSharedMaterial(SharedMaterial(&GameManager::DrawnCellMaterial));
    const bool wasDrawn = IsDrawn, wasDrawing = IsDrawing;
    IsDrawing = false;
    IsDrawn = false;
    IsVisited = false;
    if (Top) Top->isVisible = false;
    Changed(wasDrawn, wasDrawing);
}

void CellActor::Changed(bool wasDrawn, bool wasDrawing) {
    if (wasDrawn == IsDrawn && wasDrawing == IsDrawing) return;
    if (LevelManager* board = LevelManager::instance.Get()) board->CellChanged(*this, wasDrawn, wasDrawing);
}

std::string CellActor::ToString() const { return std::to_string(GridPosition.x) + " " + std::to_string(GridPosition.y); }

void CellActor::OnTriggerEnter(Engine::Component& other) {
    if (!other.Object().CompareTag("Enemy") || !IsDrawing) return;
    if (GameManager* manager = GameManager::Instance()) manager->GameOver();
}
