/*
 * Shows, glides and fades the first level's swipe arrow. Each frame OnUpdate notes a swipe, asks
 * Wanted, picks a direction when the hint is about to appear, and lets Place set position and
 * opacity. The swiped flag is static, so one swipe ends the hint for later instances too.
 */
#include "Flow/SwipeHint.h"

#include <algorithm>
#include <cmath>

#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Flow/GameData.h"
#include "Flow/GameManager.h"

namespace {
const char* SpriteFor(Direction way) {
    switch (way) {
    case Direction::Left: return "hintLeft";
    case Direction::Top: return "hintUp";
    case Direction::Bottom: return "hintDown";
    // None also lands here, but OnUpdate keeps the hint hidden for it.
    default: return "hintRight";
    }
}
} // namespace

Direction SwipeHint::FreeWay() {
    const PlayerActor* piece = PlayerActor::instance.Get();
    if (!piece) return Direction::None;
    const Engine::Vector3 at = piece->Transform().Position();
    for (Direction way : {Direction::Right, Direction::Top, Direction::Left, Direction::Bottom}) {
        const Engine::Vector3 step(Extentions::GetNormal(way), 0.0f);
        // Whatever the small sphere touches one step away counts as blocking that way.
        if (Engine::Physics::OverlapSphere(at + step, 0.15f).empty()) return way;
    }
    return Direction::None;
}

bool SwipeHint::Wanted() const {
    const PlayerController* controller = PlayerController::instance.Get();
    const GameManager* manager = GameManager::Instance();
    if (!controller || !manager || _swiped) return false;
    if (GameData::instance()->currentLevel != 0) return false;
    // From the start touch (input given to the player) to the first swipe.
    return !controller->IsInputDisabled && manager->IsGameStarted && !manager->IsGameEnded;
}

void SwipeHint::OnUpdate() {
    const PlayerController* controller = PlayerController::instance.Get();
    // Tested before Wanted, so the hint goes in the same frame the piece is seen moving.
    if (_showing && controller && controller->isMoving) _swiped = true;
    const bool wanted = Wanted();
    // The direction is fixed while the hint shows; if no way was free, it is looked for again next
    // frame.
    if (wanted && !_showing) {
        _way = FreeWay();
        _clock = 0.0f;
        if (arrow) arrow->sprite = Engine::Sprite(SpriteFor(_way));
    }
    SetShown(wanted && _way != Direction::None);
    if (!_showing) return;
    _clock += Engine::Time::unscaledDeltaTime;
    // The remainder makes the glide repeat: at 1.5 s with a 1.2 s period the phase is 0.3 / 1.2 =
    // 0.25.
    Place(_way, std::fmod(_clock, periodSeconds) / periodSeconds);
}

void SwipeHint::Place(Direction way, float phase) {
    const PlayerActor* piece = PlayerActor::instance.Get();
    const Engine::Camera* camera = Engine::Camera::Main();
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!piece || !camera || !rect) return;
    // From just beside the piece, gliding the way to swipe, fading in and out.
    const Engine::Vector3 screen = camera->WorldToScreenPoint(piece->Transform().Position());
    // Dividing by the canvas scale turns screen pixels into the reference units that the offsets
    // below use.
    const float scale = Engine::Canvas::ScaleFactor();
    const Engine::Vector2 along = Extentions::GetNormal(way);
    // Fast at first, then slowing: phase 0.5 gives 0.75, which is 172.5 of 230 units.
    const float eased = 1.0f - (1.0f - phase) * (1.0f - phase);
    const Engine::Vector2 start = Engine::Vector2(screen.x, screen.y) / scale + along * 110.0f;
    rect->anchoredPosition = start + along * (glideUnits * eased);
    // Rises until phase 0.15, holds at 1 until 0.75, then falls; phase 0.9 gives 0.1 / 0.25 = 0.4.
    const float alpha = std::clamp(std::min(phase / 0.15f, (1.0f - phase) / 0.25f), 0.0f, 1.0f);
    if (arrow) arrow->color.a = alpha;
    if (label) label->color.a = 0.6f + 0.4f * alpha;
    if (backing) backing->color.a = 0.85f * (0.6f + 0.4f * alpha);
}

void SwipeHint::SetShown(bool shown) {
    _showing = shown;
    // Asked every frame, and nearly always already so.
    auto show = [shown](Engine::Component* part) {
        if (part && part->Enabled() != shown) part->SetEnabled(shown);
    };
    show(arrow.Get());
    show(label.Get());
    show(backing.Get());
}
