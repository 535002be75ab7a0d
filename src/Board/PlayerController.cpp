#include "Board/PlayerController.h"

#include <cmath>

#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Engine/Input.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "Engine/Templates.h"
#include "Engine/Time.h"
#include "Engine/Tween.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Flow/GameManager.h"
#include "Vorl/Audio.h"
#include "Vorl/Delegate.h"
#include "Vorl/Vec3.h"

void PlayerController::OnCreate() {
    Vorl::Singleton<PlayerController>::OnCreate();
    const Engine::Vector3 start =
        LevelManager::model ? LevelManager::model->PlayerModel.Start() : PlayerModel().Start();
    if (Engine::SceneObject* piece = Engine::Instantiate(PlayerTemplate, start))
        Player = piece->GetComponent<PlayerActor>();
    InputSens = 0.04f;
    IsInputDisabled = true;
}

void PlayerController::OnUpdate() {
    PlayerActor* piece = Player.Get();
    if (!piece) return;
    // Arrival: snap a moment later, stop a moment after that. The two actions run on two
    // owners' timers in real time. A piece stopped short of its destination (the obstacle's
    // edge lies off the cell borders, or a turned enemy's corner reaches into the row) has
    // arrived too: it ends on the last cell centre it passed, where it fits.
    if (isMoving && !isMoveFinished) {
        const bool arrived = glm::distance(piece->Transform().Position(), destination) <= 0.25f;
        if (!arrived && piece->IsBlocked()) destination = LastCentrePassed(*piece);
        if (arrived || piece->IsBlocked()) Arrive();
    }
    const GameManager* manager = GameManager::Instance();
    if (!manager || !manager->IsGameStarted || IsInputDisabled || isMoving) return;
    // Only a touch that moved can steer: the frames without one ask nothing more.
    const std::vector<Engine::Touch>& touches = Engine::Input::Touches();
    if (touches.empty() || touches.front().phase != Engine::TouchPhase::Moved) return;
    // No swipes while something stands in front of the game (a full-screen advertisement, a
    // panel): on a phone the game hears no touches then.
    if (Engine::Canvas::IsGameInputBlocked()) return;
    TouchMove();
}

void PlayerController::Arrive() {
    isMoveFinished = true;
    Engine::Ref<PlayerController> self(this);
    // A board built before they run (a restart at the end of a slide) drops both actions: the
    // piece has been put on the new board's start and the flags cleared.
    const unsigned slide = _slide;
    Vorl::Delegate::Schedule(this, 0.02f, [self, slide] {
        if (!self || !self->Player || self->_slide != slide) return;
        self->Player->Transform().SetPosition(self->destination);
        // The piece stops where it was put: if what it slid against is gone by now (an
        // enemy captured on the way), nothing else would hold it on its cell until the
        // stop below, and it would run on past it.
        self->Player->IsMoving = false;
        self->Player->EndSlide();
        // The shake is for the eye: it moves the visible piece, not its collider, which
        // must not grow into the wall it rests against.
        Engine::Transform& shaken = self->Player->Mesh ? self->Player->Mesh->Transform() : self->Player->Transform();
        Engine::Tween::ShakeScale(shaken, 0.05f, 0.05f, 10, 90.0f, true);
        GameManager::ShortVibrate();
        Vorl::Audio::Play(Vorl::AudioList::Slide);
    });
    if (LevelManager* board = LevelManager::instance.Get()) {
        Vorl::Delegate::Schedule(board, 0.075f, [self, slide] {
            if (!self || self->_slide != slide) return;
            self->isMoving = false;
            self->isMoveFinished = false;
            if (self->Player) self->Player->IsMoving = false;
        });
    }
}

Engine::Vector3 PlayerController::LastCentrePassed(const PlayerActor& piece) {
    const Engine::Vector3 at = piece.Transform().Position();
    const Engine::Vector2 way = Extentions::GetNormal(piece.MovingDirection);
    Engine::Vector3 centre = Vorl::Vec3::round(at);
    // Along the way of travel, the whole coordinate at or behind the piece (a hair of float
    // error in front of a centre still counts as on it).
    for (int axis = 0; axis < 2; ++axis)
        if (way[axis] != 0.0f) centre[axis] = std::floor(at[axis] * way[axis] + 1e-3f) * way[axis];
    return centre;
}

void PlayerController::TouchMove() {
    if (Engine::Input::TouchCount() < 1 || !(Engine::Time::timeScale > 0.0f)) return;
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    if (touch.phase != Engine::TouchPhase::Moved) return;
    // A touch that began on a control or a panel is the interface's: a tap on SETTINGS that
    // drifts, or a drag off a button to cancel it, never slides the piece.
    if (Engine::EventSystem::BeganOnInterface(touch.fingerId)) return;
    if (glm::length(touch.deltaPosition) > SwipeThresholdPixels()) TryMove(touch.deltaPosition);
}

float PlayerController::SwipeThresholdPixels() const { return minSwipeDistance * Engine::Screen::PixelsPerPoint(); }

void PlayerController::EditorMove() {
    if (Engine::Input::GetMouseButtonDown(0) || Engine::Input::GetMouseButtonUp(0) ||
        !(Engine::Time::timeScale > 0.0f)) {
        lastPos = Engine::Vector3(0.0f);
        return;
    }
    if (!Engine::Input::GetMouseButton(0)) return;
    const Engine::Vector2 mouse = Engine::Input::MousePosition();
    if (lastPos == Engine::Vector3(0.0f)) {
        lastPos = Engine::Vector3(mouse, 0.0f);
        return;
    }
    const Engine::Vector2 moved = mouse - Engine::Vector2(lastPos);
    lastPos = Engine::Vector3(mouse, 0.0f);
    if (glm::length(moved) > SwipeThresholdPixels()) TryMove(moved);
}

Direction PlayerController::GetDirection(Engine::Vector2 raw) {
    const float ax = std::fabs(raw.x), ay = std::fabs(raw.y);
    if (raw.x >= 1.0f && ay < ax) return Direction::Right;
    if (raw.x <= -1.0f && ay < ax) return Direction::Left;
    if (raw.y >= 1.0f && ax < ay) return Direction::Top;
    if (raw.y <= -1.0f && ax < ay) return Direction::Bottom;
    return Direction::None;
}

Engine::Vector2 PlayerController::GetDirectionRaw(Engine::Vector2 raw) {
    switch (GetDirection(raw)) {
    case Direction::Right: return {1.0f, 0.0f};
    case Direction::Left: return {-1.0f, 0.0f};
    case Direction::Top: return {0.0f, 1.0f};
    case Direction::Bottom: return {0.0f, -1.0f};
    case Direction::None: break;
    }
    return {0.0f, 0.0f};
}

void PlayerController::TryMove(Engine::Vector2 dir) {
    PlayerActor* piece = Player.Get();
    if (!piece) return;
    const Direction d = GetDirection(dir);
    const Engine::Vector3 u(GetDirectionRaw(dir), 0.0f);
    const Engine::Vector3 at = piece->Transform().Position();
    // Something right next to the piece that way: nowhere to slide.
    if (!Engine::Physics::OverlapSphere(at + u, 0.15f).empty()) return;
    // The slide ends on the last cell before the first obstacle.
    if (auto hit = Engine::Physics::Raycast(at + u / 1.99f, u)) {
        isMoving = true;
        destination = Vorl::Vec3::round(hit->point - 0.5f * u);
    }
    if (d == Direction::None) return;
    if (BeforeSlide) BeforeSlide();
    ++Swipes;
    piece->TakeAction(d);
    if (!piece->IsMoving) piece->StartMove();
    piece->IsMoving = true;
}

void PlayerController::ResetActor() {
    ++_slide;
    Swipes = 0;
    isMoving = false;
    if (Player) Player->IsMoving = false;
    isMoveFinished = false;
}
