// Steering: turns finger movement into slides of the piece. A quick movement of the first
// touch in one of the four directions finds the first obstacle that way with a ray, keeps the
// cell in front of it as the destination and sets the piece moving. While a slide is under
// way touches are ignored; on arrival the piece is snapped onto the destination with a small
// scale shake and a haptic tick, and a moment later stopped, and swipes are read again.
// One per game scene (Vorl::Singleton); it creates the piece when it is created.
#pragma once

#include <functional>
#include <string>

#include "Board/Direction.h"
#include "Engine/Math.h"
#include "Engine/Ref.h"
#include "Vorl/Singleton.h"

class PlayerActor;

class PlayerController : public Vorl::Singleton<PlayerController> {
public:
    std::string PlayerTemplate = "Player"; // the template the piece is made from
    Engine::Ref<PlayerActor> Player;
    float InputSens = 0.04f;
    bool IsInputDisabled = true; // cleared by the start prompt, set by every build and by a win
    Engine::Vector2 _lastMoveClickPos{0.0f};
    // How far a touch must move within one frame to steer, in points (1/160 inch, see
    // Engine::Screen): a distance on the glass, so a swipe feels the same on a desktop window
    // and on a phone of three pixels to the point, and a tap's drift is no swipe.
    float minSwipeDistance = 2.0f;
    bool isMoving = false;       // a slide toward `destination` is under way
    bool isMoveFinished = false; // its arrival has been handled
    Engine::Vector3 destination{0.0f};
    Engine::Vector3 lastPos{0.0f}; // mouse position of the previous frame (EditorMove)
    // Swipes that set the piece sliding in this attempt (a swipe against an obstacle right next
    // to the piece moves nothing and is not counted); every build starts again from 0, as a
    // board's par counts its swipes.
    int Swipes = 0;
    // Called just before a swipe sets the piece sliding, while the board is still as it was
    // (the level editor keeps its design then). May be empty.
    std::function<void()> BeforeSlide;

    // Makes the piece at the last loaded level's start (or far off the board before any).
    void OnCreate() override;
    // Arrival, then touches.
    void OnUpdate() override;

    // Reads the first touch: it steers when it moves by more than minSwipeDistance in a frame,
    // unless it began on the interface (a control, a panel: Engine::EventSystem).
    void TouchMove();
    // minSwipeDistance in pixels of the screen.
    float SwipeThresholdPixels() const;
    void TryMove(Engine::Vector2 dir);
    // Mouse dragging for tools; the frame step does not call it.
    void EditorMove();
    static Direction GetDirection(Engine::Vector2 raw);
    static Engine::Vector2 GetDirectionRaw(Engine::Vector2 raw);
    // Forgets the slide under way; its pending snap and stop are dropped. The swipe count
    // starts again.
    void ResetActor();

private:
    // The slide has ended: schedules the snap onto `destination` and the stop.
    void Arrive();
    // The cell centre at or behind a piece that was stopped short, along its way of travel.
    static Engine::Vector3 LastCentrePassed(const PlayerActor& piece);

    unsigned _slide = 0; // raised by every reset, so actions of an earlier slide see they are stale
};
