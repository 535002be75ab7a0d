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

const Engine::MaterialPtr& SharedMaterial(Engine::MaterialPtr GameManager::*material) {
    static const Engine::MaterialPtr none;
    GameManager* manager = GameManager::Instance();
    return manager ? manager->*material : none;
}

constexpr size_t Anywhere = static_cast<size_t>(-1); // the cell's place on the map is not known

// One cell's paint, as Painter::Paint describes it; `at` is its place on the board's map when
// the caller knows it. Inlined into each loop that paints.
inline void PaintCell(CellActor& cell, size_t at, const Engine::MaterialPtr& shadow, LevelManager* board,
                      std::vector<Engine::Ref<Engine::MeshRenderer>>& rising) {
    if (Engine::MeshRenderer* tile = cell._mesh.Get()) tile->SetSharedMaterial(shadow);
    const bool wasDrawn = cell.IsDrawn, wasDrawing = cell.IsDrawing;
    cell.IsDrawing = false;
    cell.IsDrawn = true;
    if (board && (!wasDrawn || wasDrawing)) {
        if (at == Anywhere) board->CellChanged(cell, wasDrawn, wasDrawing);
        else
            board->CellChangedAt(at, cell, wasDrawn, wasDrawing);
    }
    Engine::MeshRenderer* top = cell.Top.Get();
    if (!top) return;
    top->isVisible = true;
    // Drop to the board first, then rise toward the camera: a painted cell visibly pops up.
    rising.push_back(cell.Top);
}

} // namespace

void CellActor::DrawCell(bool isComplete) {
    if (isComplete) {
        Painter().Paint(*this);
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

CellActor::Painter::Painter()
    : _shadow(SharedMaterial(&GameManager::CellShadowMaterial)), _board(LevelManager::instance.Get()),
      _rising(CellRise::Rising()) {}

void CellActor::Painter::Paint(CellActor& cell) { PaintCell(cell, Anywhere, _shadow, _board, _rising); }

void CellActor::Painter::PaintCaptured(std::span<const int> positions, std::span<const Engine::Ref<CellActor>> map,
                                       int boardHeight, const Ground& ground) {
    const Engine::MaterialPtr& shadow = _shadow;
    LevelManager* const board = _board;
    std::vector<Engine::Ref<Engine::MeshRenderer>>& rising = _rising;
    const size_t height = static_cast<size_t>(boardHeight);
    for (const int position : positions) {
        const size_t p = static_cast<size_t>(position);
        CellActor& cell = *map[p].Get();
        cell.IsVisited = true;
        const ::GridPosition at = cell.GridPosition;
        const bool placed = at.x >= 0 && at.y >= 0 && static_cast<size_t>(at.y) < height &&
                            static_cast<size_t>(at.x) * height + static_cast<size_t>(at.y) == p;
        if (placed) {
            ground.marks[static_cast<size_t>(at.x) * static_cast<size_t>(ground.height) + static_cast<size_t>(at.y)] =
                1;
            PaintCell(cell, p, shadow, board, rising);
        } else {
            // A cell standing where its coordinate does not say: its ground mark is the
            // owner's to make, and the board finds its place itself.
            ground.markElsewhere(ground.owner, at);
            PaintCell(cell, Anywhere, shadow, board, rising);
        }
    }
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

std::string CellActor::ToString() const {
    return std::to_string(GridPosition.x) + " " + std::to_string(GridPosition.y);
}

void CellActor::OnTriggerEnter(Engine::Component& other) {
    if (!other.Object().CompareTag("Enemy") || !IsDrawing) return;
    if (GameManager* manager = GameManager::Instance()) manager->GameOver();
}
