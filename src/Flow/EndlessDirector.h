// The endless run in the game scene: while a board of the run is played, the next one is made
// and proven in slices of at most SliceSeconds a frame (Levels::EndlessMaker), so NEXT on the
// level-complete panel plays it at once. A win moves the run's step on (EndlessProgress); the
// level label reads "ENDLESS <step + 1>". The scene has one only when the board session plays
// the endless run; the menu (Shell/MHome) makes the first board of a session the same way.
#pragma once

#include <memory>

#include "Levels/EndlessRun.h"
#include "Vorl/Singleton.h"

class EndlessDirector : public Vorl::Singleton<EndlessDirector> {
public:
    // The most work one frame gives the maker, seconds.
    static constexpr double SliceSeconds = 0.004;

    void OnStart() override;
    // Slices of the next board; the win of the board played.
    void OnUpdate() override;
    // The label follows the board in play, whatever else wrote it this frame.
    void OnLateUpdate() override;

    // NEXT after a win: the next board becomes the session's board (GameManager::nextbutton
    // then builds it). A board not made yet is finished now, which is logged: the player would
    // otherwise have nothing to play.
    void PlayNext();

    // The board in play, and whether the next one is ready.
    const Levels::EndlessBoard& Current() const { return _current; }
    bool NextReady() const { return _next && _next->Done(); }

private:
    void StartNext();

    Levels::EndlessBoard _current;
    std::unique_ptr<Levels::EndlessMaker> _next;
    bool _won = false; // the board in play was won (its step is counted)
};
