// The endless run in the game scene. See EndlessDirector.h.
#include "Flow/EndlessDirector.h"

#include "Engine/Log.h"
#include "Flow/BoardSession.h"
#include "Flow/EndlessProgress.h"
#include "Flow/GameManager.h"

void EndlessDirector::OnStart() {
    _current = EndlessProgress::Current();
    BoardSession::SetNextBoard([] {
        EndlessDirector* director = EndlessDirector::instance.Get();
        return director && director->PlayNext();
    });
    StartNext();
}

void EndlessDirector::StartNext() {
    std::vector<LevelModel> earlier = EndlessProgress::Earlier();
    if (!_won) earlier.push_back(_current.level); // the board in play is not among the won ones yet
    _next = std::make_unique<Levels::EndlessMaker>(EndlessProgress::Seed(), _current.step + 1, std::move(earlier));
    _nextProof.reset();
}

void EndlessDirector::OnUpdate() {
    // One slice a frame: the maker first, then the full proof of what it made.
    if (_next && !_next->Done()) _next->Advance(Levels::FrameSliceSeconds);
    else if (_next && !_nextProof) _nextProof = std::make_shared<Levels::ProofTask>(_next->Board().level);
    else if (_nextProof && !_nextProof->Done()) _nextProof->Advance(Levels::FrameSliceSeconds);
    const GameManager* manager = GameManager::Instance();
    if (!_won && manager && manager->isOver) {
        _won = true;
        EndlessProgress::Won(_current.level);
    }
}

bool EndlessDirector::PlayNext() {
    if (!_won || !_next) return false;
    if (!_next->Done()) {
        Engine::Log::Warning("The next endless board was not ready at NEXT; it is finished now.");
        _next->Run();
    }
    _current = _next->Board();
    EndlessProgress::SetCurrent(_current);
    BoardSession::PlayBoard(BoardSource::Endless, _current.level, "MHome");
    BoardSession::SetStep(_current.step);
    // A proof still under way (or, were it ever so, one that fails where the maker's own
    // succeeded) is left to the game's, which holds the board until it is done.
    if (_nextProof && _nextProof->Done() && _nextProof->Proven()) BoardSession::GiveProof(_nextProof);
    _won = false;
    StartNext();
    return true;
}
