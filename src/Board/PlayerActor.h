// The player piece: it slides along the cell lines in the plane z = -1, driven by a physics
// body whose velocity it sets every fixed step, turns only at a cell centre (or at rest), and
// reports each cell it enters to the trail rule below. It does not decide where a slide ends:
// PlayerController starts and stops slides, walls and enemies stop the body, and the game
// flow holds it still after a win.
//
// Trail rule: entering a cell off the player's ground opens or extends the trail; entering
// ground, touching a wall or an enemy, or the end of the slide, closes it: the trail is painted, then the capture
// paints every unpainted region that touches neither the edge nor a wall, and of those that
// touch, all but the largest. After each new trail cell and each capture the painted share is
// compared with 1; reaching it wins.
//
// One per game scene (Vorl::Singleton), made from the "Player" template by PlayerController.
#pragma once

#include <cstdint>
#include <vector>

#include "Board/AreaCapture.h"
#include "Board/Direction.h"
#include "Board/GridPosition.h"
#include "Engine/Ref.h"
#include "Vorl/Singleton.h"

class CellActor;

namespace Engine {
class BoxCollider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class TrailRenderer;
} // namespace Engine

class PlayerActor : public Vorl::Singleton<PlayerActor> {
public:
    static constexpr const char* Tag = "Player";

    std::vector<Engine::Ref<CellActor>> PlayerCells; // the player's ground, in the order it was added
    std::vector<Engine::Ref<CellActor>> DrawnCells;  // the open trail, in entry order
    GridPosition CurrentGrid{-1, -1};                // the cell last reported
    bool IsMoving = false;                           // a slide is under way
    Direction MovingDirection = Direction::None;
    bool IsDrawing = false;                               // a trail is open
    float MovingSpeed = 15.0f;                            // world units per second; set by the template
    Direction DirectionAfterGridChange = Direction::None; // taken over at the next cell centre
    Engine::Ref<Engine::Rigidbody> Body;
    float TimeSpentOutside = 0.0f; // seconds spent with a trail open
    float _defaultSpeed = 0.0f;
    Engine::Ref<Engine::ParticleSystem> DyingParticle;
    Engine::Ref<Engine::MeshRenderer> Mesh;

    // Collider size along the travel axis and across it (see FitCollider).
    static constexpr float ColliderLength = 1.0f;
    static constexpr float ColliderWidth = 0.6f;

    void OnStart() override;
    void OnUpdate() override;      // the time-outside counter
    void OnFixedUpdate() override; // Move()
    void OnContact(Engine::Component& other) override;

    // One fixed step of movement.
    void Move();
    // Stores a requested direction (see the rule in the .cpp).
    void TakeAction(Direction direction);
    // A slide begins while the piece is at rest: a fresh trail may open.
    void StartMove();
    // The piece entered `grid`: the trail rule.
    void GridChanged(GridPosition grid);
    // The steering has put the piece at rest on the slide's last cell: a trail still open is
    // closed there, so every slide ends with its trail painted and the capture done.
    void EndSlide();
    // Forgets the board: empty lists, at rest, trail closed, mesh shown.
    void ResetActor();
    // Clears the trail renderer's points, then shows or hides it.
    void SetTrail(bool active);

    void StartDrawing();
    // Adds the cell at `position` to the trail.
    void DrawCell(GridPosition position);
    // Closes the trail: paints it, captures, tests the win.
    void EndDrawing();
    void CalculateAreas();
    // The capture's sound, its volume (0..1) growing with the share of the board that one
    // closing of the trail painted (the trail's cells and the areas it captured).
    static float CaptureVolume(float shareGained);
    static void PlayCaptureSound(float shareGained);
    // Paints a captured cell (and marks an enemy standing on it).
    void AddCellToPlayer(CellActor& cell);

    // Whether some cell of the player's ground is at `grid`.
    bool IsGround(GridPosition grid) const {
        return grid.x >= 0 && grid.y >= 0 && grid.x < _groundWidth && grid.y < _groundHeight &&
               _ground[static_cast<size_t>(grid.x) * static_cast<size_t>(_groundHeight) + static_cast<size_t>(grid.y)];
    }
    // Whether the last fixed step's push was stopped by something solid: the piece is pressed
    // against an obstacle and gets no further this way. The steering ends a slide on it, so a
    // slide ends even where the obstacle's edge lies off the cell borders.
    bool IsBlocked() const { return _blocked; }

private:
    Engine::BoxCollider* Collider();
    Engine::TrailRenderer* Trail();
    // Switching the collider off and on makes the physics report anew every contact present.
    void RestartCollider();
    // A cell long along the travel axis, narrow across it: a slide ends touching the obstacle
    // ahead with the piece on the last cell's centre (where the snap puts it), while the walls
    // beside the row are never touched (a touch there would close the trail at every new trail
    // cell, since each one switches the collider off and on).
    void FitCollider(bool travelAlongY);
    void AddToGround(CellActor& cell);
    // Marks a position as the player's ground in the table (grown to the board when needed).
    void MarkGround(GridPosition at);
    // Grows the ground table to cover at least width x height cells and marks PlayerCells in it again.
    void CoverGround(int width, int height);

    bool _pushed = false;  // the last fixed step gave the body a velocity
    bool _blocked = false; // ... and the physics took it away: see IsBlocked
    Engine::Ref<Engine::BoxCollider> _collider;
    Engine::Ref<Engine::TrailRenderer> _trail;
    // The coordinates of PlayerCells as a flat table (x * _groundHeight + y), for
    // constant-time tests; it grows to the board the first cells come from.
    std::vector<uint8_t> _ground;
    int _groundWidth = 0, _groundHeight = 0;
    AreaCapture _capture;
    std::vector<unsigned> _capturedIn; // per position: the capture that painted it (see CalculateAreas)
    unsigned _captures = 0;
    std::vector<int> _paintOrder; // the positions one capture paints, in board order
};
