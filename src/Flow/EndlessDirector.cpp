// The endless run in the game scene. See EndlessDirector.h.
#include "Flow/EndlessDirector.h"

#include <string>

#include "Board/LevelManager.h"
#include "Engine/Log.h"
#include "Engine/UI/Text.h"
#include "Flow/BoardSession.h"
#include "Flow/EndlessProgress.h"
#include "Flow/GameManager.h"

void EndlessDirector::OnStart() {
    _current = EndlessProgress::Current();
    StartNext();
}

void EndlessDirector::StartNext() {
    std::vector<LevelModel> earlier = EndlessProgress::Earlier();
    if (!_won) earlier.push_back(_current.level); // the board in play is not among the won ones yet
    _next = std::make_unique<Levels::EndlessMaker>(EndlessProgress::Seed(), _current.step + 1, std::move(earlier));
}

void EndlessDirector::OnUpdate() {
    if (_next && !_next->Done()) _next->Advance(SliceSeconds);
    const GameManager* manager = GameManager::Instance();
    if (!_won && manager && manager->isOver) {
        _won = true;
        EndlessProgress::Won(_current.level);
    }
}

void EndlessDirector::OnLateUpdate() {
    const LevelManager* board = LevelManager::instance.Get();
    if (!board || !board->leveltext) return;
    const std::string label = "ENDLESS " + std::to_string(_current.step + 1);
    if (board->leveltext->text != label) board->leveltext->text = label;
}

void EndlessDirector::PlayNext() {
    if (!_won || !_next) return;
    if (!_next->Done()) {
        Engine::Log::Warning("The next endless board was not ready at NEXT; it is finished now.");
        _next->Run();
    }
    _current = _next->Board();
    EndlessProgress::SetCurrent(_current);
    BoardSession::PlayBoard(BoardSource::Endless, _current.level, "MHome");
    BoardSession::SetProof(true, _current.par);
    BoardSession::SetStep(_current.step);
    _won = false;
    StartNext();
}
