// The proof of the board being played. See BoardProof.h.
#include "Flow/BoardProof.h"

#include <algorithm>
#include <cctype>

#include "Board/LevelFile.h"
#include "Board/LevelManager.h"
#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Flow/BoardSession.h"

namespace {

void ShowObject(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

} // namespace

std::string BoardProof::RefusalLine(const Levels::ProofTask& task) {
    std::string line =
        task.Reason().empty() ? std::string("it is ") + Levels::VerdictName(task.Verdict()) : task.Reason();
    line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    if (line.back() != '.') line += '.';
    return line;
}

void BoardProof::OnCreate() { ShowObject(refusedPanel, false); }

void BoardProof::OnUpdate() {
    const LevelManager* board = LevelManager::instance.Get();
    if (!board || !board->CurrentLevel) return;
    if (board->BuildCount() != _build) {
        // The frame that built the board has done its share: the slices start with the next.
        _build = board->BuildCount();
        Begin();
        ShowGate();
        return;
    }
    if (_task && !_task->Done()) {
        if (_task->Advance(std::min(sliceSeconds, SliceSeconds))) Finish();
        else if (parText && Engine::Time::ReadRealtime() - _startedAt >= NoteAfterSeconds)
            parText->text = "Checking the level\u2026";
    }
    ShowGate();
}

void BoardProof::Begin() {
    const LevelManager& board = *LevelManager::instance.Get();
    const BoardSource source = BoardSession::Source();
    _holds = source == BoardSource::Link || source == BoardSource::Endless;
    std::string text = LevelFile::Write(*board.CurrentLevel);
    // The same board again (a restart): its proof, done or under way, still holds.
    if (_task && text == _boardText) {
        if (_task->Done()) Finish();
        return;
    }
    _boardText = std::move(text);
    if (std::shared_ptr<Levels::ProofTask> given = BoardSession::TakeProof(); given && given->Done()) {
        _task = std::move(given);
        Finish();
        return;
    }
    _task = std::make_shared<Levels::ProofTask>(*board.CurrentLevel);
    _startedAt = Engine::Time::ReadRealtime();
    BoardSession::SetProof(false, 0);
    if (parText) parText->text.clear();
    if (_task->Done()) Finish(); // a board the solver's model cannot stand for
}

void BoardProof::Finish() {
    const Levels::ProofTask& task = *_task;
    BoardSession::SetProof(task.Proven(), task.Par(), task.Verdict() == Levels::ProofVerdict::Shortest);
    if (task.Proven()) {
        if (parText) parText->text = BoardSession::ParText();
        return;
    }
    if (parText) parText->text = task.Verdict() == Levels::ProofVerdict::Unwinnable ? "NO SOLUTION" : "PAR UNKNOWN";
    const std::string line = RefusalLine(task);
    if (!_holds) {
        Engine::Log::Warning("This board is not proven winnable (" + std::string(Levels::VerdictName(task.Verdict())) +
                             "): " + line);
        return;
    }
    Engine::Log::Warning("The " + std::string(BoardSourceName(BoardSession::Source())) + " board is refused: " + line);
    if (refusedReason) refusedReason->text = line;
}

void BoardProof::ShowGate() {
    const bool shut = _holds && !(Done() && _task->Proven());
    if (startPrompt) startPrompt->interactable = !shut;
    ShowObject(promptWords, !shut);
    ShowObject(refusedPanel, Refused());
}
