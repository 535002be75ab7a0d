// The endless run in the game scene: while a board of the run is played, the next one is made
// (Levels::EndlessMaker) and then proven for its fewest swipes (Levels::ProofTask, the game's
// own budget), in slices of at most Levels::FrameSliceSeconds a frame, so NEXT on the
// level-complete panel plays it at once, already proven, with its par. A win moves the run's
// step on (EndlessProgress). The scene has one only when the board session plays the endless
// run; the menu (Shell/MHome) makes the first board of a session the same way, and the game's
// proof (Flow/BoardProof) proves that one before it is played.
#pragma once

#include <memory>

#include "Levels/EndlessRun.h"
#include "Vorl/Singleton.h"

class EndlessDirector : public Vorl::Singleton<EndlessDirector> {
public:
    // Registers NEXT's hook with the board session, then starts on the next board.
    void OnStart() override;
    // Slices of the next board and its proof; the win of the board played.
    void OnUpdate() override;

    // NEXT after a win: the next board becomes the session's board, with its proof when that is
    // done (the Game scene then builds it). A board not made yet is finished now, which is
    // logged: the player would otherwise have nothing to play. False before a win.
    bool PlayNext();

    // The board in play, and whether the next one is ready (made and proven).
    const Levels::EndlessBoard& Current() const { return _current; }
    bool NextReady() const { return _next && _next->Done() && _nextProof && _nextProof->Done(); }

private:
    void StartNext();

    Levels::EndlessBoard _current;
    std::unique_ptr<Levels::EndlessMaker> _next;
    std::shared_ptr<Levels::ProofTask> _nextProof; // the fewest swipes of the next board
    bool _won = false;                             // the board in play was won (its step is counted)
};
