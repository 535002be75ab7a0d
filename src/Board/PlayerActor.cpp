// The piece. Sections:
//   [Movement]  the fixed step, direction requests, the time-outside counter
//   [Trail]     the trail rule, closing, the area capture, contacts
#include "Board/PlayerActor.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/LevelManager.h"
#include "Board/PlayerController.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/TrailRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Flow/GameManager.h"
#include "Flow/UIContext.h"
#include "Flow/UiIngame.h"
#include "Vorl/Audio.h"
#include "Vorl/Rounding.h"

namespace {

float RoundHalfEven(float value) { return static_cast<float>(Vorl::detail::RoundHalfEven(value)); }

} // namespace

// [Movement] -------------------------------------------------------------------------------------

void PlayerActor::OnStart() {
    if (LevelManager::model && Body) Body->MovePosition(LevelManager::model->PlayerModel.Start());
}

void PlayerActor::OnUpdate() {
    GameManager* manager = GameManager::Instance();
    if (!manager || manager->IsSpeedingOutside != 1) return;
    TimeSpentOutside = IsDrawing ? TimeSpentOutside + Engine::Time::deltaTime : 0.0f;
}

void PlayerActor::OnFixedUpdate() { Move(); }

void PlayerActor::Move() {
    if (!Body) return;
    const GameManager* manager = GameManager::Instance();
    if (!IsMoving || (manager && manager->IsGameEnded)) {
        Body->velocity = Engine::Vector3(0.0f);
        _pushed = _blocked = false;
        return;
    }
    // The physics takes the velocity away from a body it stops.
    _blocked = _pushed && Body->velocity.x == 0.0f && Body->velocity.y == 0.0f;
    const auto alongY = [](Direction d) { return d == Direction::Top || d == Direction::Bottom; };
    // Stay exactly on the row or column of travel. A piece already there (the usual case) is
    // left alone: set again, its footprint would be worked out anew by the physics.
    const Engine::Vector3 was = Transform().Position();
    Engine::Vector3 position = was;
    const bool travelY = alongY(MovingDirection);
    const float a = travelY ? position.y : position.x;
    const float i = std::trunc(a);
    if (travelY) position.x = RoundHalfEven(position.x);
    else
        position.y = RoundHalfEven(position.y);
    if (Transform().Parent() || std::memcmp(&position, &was, sizeof position) != 0) Transform().SetPosition(position);
    // A turn waits for a cell centre; a piece at rest counts as at one wherever it stands.
    const double f = static_cast<double>(a - i);
    const bool atCentre = f < static_cast<double>(0.1f) || f > static_cast<double>(0.9f) ||
                          static_cast<double>(glm::length(Body->velocity)) < static_cast<double>(0.1f);
    if (atCentre) MovingDirection = DirectionAfterGridChange;
    FitCollider(alongY(MovingDirection));
    const Engine::Vector2 normal = Extentions::GetNormal(MovingDirection);
    Body->velocity = Engine::Vector3(normal * MovingSpeed, 0.0f);
    _pushed = MovingSpeed != 0.0f;

    // Pressed against an obstacle whose face lies on a cell centre, the piece rests half-way
    // between two centres: it has not entered the cell ahead, and the slide ends on the centre
    // behind it (EndSlide), so nothing is reported from there.
    if (_blocked) return;
    // Report a cell once the piece is more than 0.4 away from the last one reported. Between
    // 0.4 and 0.5 past a centre the same cell is reported again at each step.
    const Engine::Vector3 now = Transform().Position();
    if (std::fabs(static_cast<double>(CurrentGrid.x) - now.x) <= 0.4 &&
        std::fabs(static_cast<double>(CurrentGrid.y) - now.y) <= 0.4)
        return;
    for (Engine::BoxCollider* near : Engine::Physics::OverlapSphere({now.x, now.y, -1.0f}, 0.15f))
        if (near->GetComponent<EnemyActor>()) return; // no report while an enemy covers the spot
    GridChanged({static_cast<int32_t>(RoundHalfEven(now.x)), static_cast<int32_t>(RoundHalfEven(now.y))});
}

void PlayerActor::TakeAction(Direction direction) {
    if (IsDrawing && Body) {
        // Along the current axis (either way) at speed, a request would reverse or repeat the
        // slide in the middle of a trail: ignored.
        const Engine::Vector2 product = Extentions::GetNormal(direction) * Extentions::GetNormal(MovingDirection);
        if ((product.x != 0.0f || product.y != 0.0f) && glm::length(Body->velocity) >= 0.1f) return;
    }
    DirectionAfterGridChange = direction;
}

void PlayerActor::StartMove() {
    RestartCollider();
    IsDrawing = true;
}

void PlayerActor::EndSlide() {
    // A slide that ended against an obstacle it never touched (its face on a cell centre, or
    // nothing but a sliver of float between them) still closes its trail. After a win the
    // board is the win sequence's.
    const GameManager* manager = GameManager::Instance();
    if (!IsDrawing || (manager && manager->isOver)) return;
    EndDrawing();
}

void PlayerActor::ResetActor() {
    DrawnCells.clear();
    PlayerCells.clear();
    std::fill(_ground.begin(), _ground.end(), uint8_t{0});
    IsMoving = false;
    IsDrawing = false;
    _pushed = _blocked = false;
    TimeSpentOutside = 0.0f;
    if (Mesh) Mesh->isVisible = true;
    if (PlayerController* controller = PlayerController::instance.Get()) controller->ResetActor();
}

void PlayerActor::SetTrail(bool active) {
    Engine::TrailRenderer* trail = Trail();
    if (!trail) return;
    trail->Clear();
    trail->Object().SetActive(active);
}

Engine::BoxCollider* PlayerActor::Collider() {
    if (!_collider) _collider = GetComponent<Engine::BoxCollider>();
    return _collider.Get();
}

Engine::TrailRenderer* PlayerActor::Trail() {
    if (!_trail) _trail = Object().GetComponentInChildren<Engine::TrailRenderer>(true);
    return _trail.Get();
}

void PlayerActor::RestartCollider() {
    if (Engine::BoxCollider* collider = Collider()) {
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}

void PlayerActor::FitCollider(bool travelAlongY) {
    if (Engine::BoxCollider* collider = Collider())
        collider->size = travelAlongY ? Engine::Vector3(ColliderWidth, ColliderLength, 1.0f)
                                      : Engine::Vector3(ColliderLength, ColliderWidth, 1.0f);
}

// [Trail] ----------------------------------------------------------------------------------------

void PlayerActor::GridChanged(GridPosition grid) {
    CurrentGrid = grid;
    if (!IsGround(grid)) StartDrawing();
    else if (IsDrawing)
        EndDrawing();
    if (IsDrawing) DrawCell(CurrentGrid);
}

void PlayerActor::StartDrawing() {
    RestartCollider();
    IsDrawing = true;
}

void PlayerActor::DrawCell(GridPosition position) {
    LevelManager* board = LevelManager::instance.Get();
    CellActor* cell = board ? board->CellAt(position.x, position.y) : nullptr;
    GameManager* manager = GameManager::Instance();
    if (!cell) {
        if (manager) manager->GameOver();
        return;
    }
    DrawnCells.emplace_back(cell);
    cell->DrawCell(false);
    // The board can fill up with the trail still open: the win does not wait for it to close.
    if (board->GetMovingPercentage() >= 1.0f && manager) manager->GameWin();
}

void PlayerActor::EndDrawing() {
    IsDrawing = false;
    LevelManager* closing = LevelManager::instance.Get();
    const float shareBefore = closing ? closing->GetDrawnPercentage() : 0.0f;
    CellActor::Painter painter;
    for (const Engine::Ref<CellActor>& cell : DrawnCells) {
        if (!cell) continue;
        painter.Paint(*cell);
        AddToGround(*cell);
    }
    DrawnCells.clear();
    CalculateAreas();
    LevelManager* board = LevelManager::instance.Get();
    if (!board) return;
    const float share = board->GetDrawnPercentage();
    PlayCaptureSound(share - shareBefore);
    if (UiIngame* ingame = UIContext::GetElement<UiIngame>()) ingame->UpdateLevelFill(share);
    if (share >= 1.0f)
        if (GameManager* manager = GameManager::Instance()) manager->GameWin();
}

void PlayerActor::CalculateAreas() {
    LevelManager* board = LevelManager::instance.Get();
    if (!board) return;
    const int width = board->Width(), height = board->Height();
    // The board keeps its spots as the cells change: the flood reads them as they stand.
    _capture.Run(width, height, board->Spots());

    // Every region but the kept one is painted, as AddCellToPlayer paints a cell; its enemy
    // test is run once at the end for the cells that have an enemy on them, which marks the
    // same enemies (only the cell an enemy's position rounds to is near enough to mark it).
    if (_capturedIn.size() != board->CellMap.size()) _capturedIn.assign(board->CellMap.size(), 0);
    if (++_captures == 0) {
        std::fill(_capturedIn.begin(), _capturedIn.end(), 0u);
        _captures = 1;
    }
    // First, in painting order, the player's ground grows by every captured cell; this reads
    // the board's map only. The cells of the kept region are left as they are: an unpainted
    // cell's flood mark is already clear (only a capture sets it, and only on cells it paints).
    const std::span<const CellArea> areas = _capture.Areas();
    size_t captured = 0;
    for (size_t a = 0; a < areas.size(); ++a)
        if (a + 1 < areas.size() || !areas[a].HasWall) captured += areas[a].Cells.size();
    // The ground is written through plain pointers, with the mark and the tables in locals, so
    // that nothing is read again for each cell.
    const size_t groundBefore = PlayerCells.size();
    PlayerCells.resize(groundBefore + captured);
    Engine::Ref<CellActor>* added = PlayerCells.data() + groundBefore;
    unsigned* const capturedIn = _capturedIn.data();
    const unsigned mark = _captures;
    const Engine::Ref<CellActor>* const map = board->CellMap.data();
    for (size_t a = 0; a < areas.size(); ++a) {
        if (a + 1 == areas.size() && areas[a].HasWall) { // the kept region
#ifndef NDEBUG
            for (int p : areas[a].Cells)
                if (const CellActor* cell = map[static_cast<size_t>(p)].Get())
                    assert(!cell->IsVisited && "an unpainted cell carries no flood mark");
#endif
            break;
        }
        for (int p : areas[a].Cells) {
            const Engine::Ref<CellActor>& cell = map[static_cast<size_t>(p)];
            if (!cell) continue;
            capturedIn[static_cast<size_t>(p)] = mark;
            *added++ = cell;
        }
    }
    const bool capturedAny = added != PlayerCells.data() + groundBefore;
    PlayerCells.resize(static_cast<size_t>(added - PlayerCells.data())); // less any cell gone from the map
    // Then each captured cell is painted, in board order, which is the order the board's cells
    // were made in: one pass, no jumping about. The positions are gathered first without a
    // branch, since on a board painted in patches whether the next position was captured is
    // anyone's guess.
    if (capturedAny) {
        _paintOrder.resize(_capturedIn.size());
        int* const order = _paintOrder.data();
        size_t count = 0;
        const size_t positions = _capturedIn.size();
        for (size_t p = 0; p < positions; ++p) {
            order[count] = static_cast<int>(p);
            count += capturedIn[p] == mark;
        }
        // Every captured cell lies on the board: the ground table is grown to it once, as
        // marking the first cell beyond it would grow it, and then written directly.
        CoverGround(width, height);
        const CellActor::Painter::Ground ground{
            _ground, _groundHeight,
            [](void* owner, GridPosition at) { static_cast<PlayerActor*>(owner)->MarkGround(at); }, this};
        CellActor::Painter().PaintCaptured(std::span<const int>(order, count), board->CellMap, height, ground);
    }
    for (size_t e = 0; e < board->EnemyActors.size(); ++e) {
        const EnemyActor* enemy = board->EnemyActors[e].Get();
        if (!enemy || enemy->IsExploded) continue;
        const Engine::Vector3 at = enemy->Transform().Position();
        const int x = Vorl::detail::SaturateToInt(Vorl::detail::RoundHalfEven(at.x));
        const int y = Vorl::detail::SaturateToInt(Vorl::detail::RoundHalfEven(at.y));
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        if (_capturedIn[static_cast<size_t>(x) * height + y] != _captures) continue;
        if (CellActor* cell = board->CellAt(x, y)) board->CellIsDrawn(*cell);
    }
    board->StartExplosion();
}

void PlayerActor::PlayCaptureSound(float shareGained) {
    // Louder the more of the board one closing paints: a quarter of it or more at full volume.
    if (!(shareGained > 0.0f)) return;
    Vorl::Audio::Play(Vorl::AudioList::Capture, CaptureVolume(shareGained));
}

float PlayerActor::CaptureVolume(float share) { return 0.35f + 0.65f * std::min(1.0f, 4.0f * share); }

void PlayerActor::AddCellToPlayer(CellActor& cell) {
    if (LevelManager* board = LevelManager::instance.Get()) board->CellIsDrawn(cell);
    AddToGround(cell);
    cell.DrawCell(true);
}

void PlayerActor::AddToGround(CellActor& cell) {
    PlayerCells.emplace_back(&cell);
    MarkGround(cell.GridPosition);
}

void PlayerActor::MarkGround(GridPosition at) {
    if (at.x < 0 || at.y < 0) return; // not a board cell: never ground
    if (at.x >= _groundWidth || at.y >= _groundHeight) {
        // A larger board than the table knows: the table grows to it, which marks the ground again.
        const LevelManager* board = LevelManager::instance.Get();
        CoverGround(std::max(at.x + 1, board ? board->Width() : 0), std::max(at.y + 1, board ? board->Height() : 0));
        return;
    }
    _ground[static_cast<size_t>(at.x) * _groundHeight + at.y] = 1;
}

void PlayerActor::CoverGround(int width, int height) {
    if (width <= _groundWidth && height <= _groundHeight) return;
    _groundWidth = std::max(width, _groundWidth);
    _groundHeight = std::max(height, _groundHeight);
    _ground.assign(static_cast<size_t>(_groundWidth) * static_cast<size_t>(_groundHeight), 0);
    for (const Engine::Ref<CellActor>& kept : PlayerCells)
        if (kept && kept->GridPosition.x >= 0 && kept->GridPosition.y >= 0)
            _ground[static_cast<size_t>(kept->GridPosition.x) * _groundHeight + kept->GridPosition.y] = 1;
}

void PlayerActor::OnContact(Engine::Component& other) {
    if (other.Object().CompareTag("Wall") && IsDrawing) EndDrawing();
    if (other.Object().CompareTag("Enemy") && IsDrawing) EndDrawing();
}
