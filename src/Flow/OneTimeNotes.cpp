#include "Flow/OneTimeNotes.h"

#include "Board/LevelManager.h"
#include "Board/PlayerController.h"
#include "Engine/PreferenceStore.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Text.h"
#include "Flow/BoardSession.h"
#include "Flow/GameData.h"
#include "Flow/GameManager.h"

namespace {

// From the start touch to the end of the attempt: the player may steer.
bool Attempting() {
    const PlayerController* controller = PlayerController::instance.Get();
    const GameManager* manager = GameManager::Instance();
    return controller && manager && !controller->IsInputDisabled && manager->IsGameStarted && !manager->IsGameEnded;
}

} // namespace

void OneTimeNotes::OnStart() { Hide(); }

const char* OneTimeNotes::Due() {
    const LevelManager* board = LevelManager::instance.Get();
    if (!board) return nullptr;
    // The goal on the campaign's first level, beside its swipe hint.
    if (BoardSession::IsCampaign() && GameData::instance()->currentLevel == 0 &&
        Engine::PreferenceStore::GetInt(GoalKey, 0) == 0)
        return GoalText;
    if (!board->EnemyActors.empty() && Engine::PreferenceStore::GetInt(EnemyKey, 0) == 0) return EnemyText;
    return nullptr;
}

void OneTimeNotes::OnUpdate() {
    const LevelManager* board = LevelManager::instance.Get();
    const PlayerController* controller = PlayerController::instance.Get();
    if (!_showing.empty()) {
        _shownFor += Engine::Time::unscaledDeltaTime;
        _swiped = _swiped || (controller && controller->isMoving);
        // A new board, the end of the attempt, or the first swipe once it has been read.
        const bool sameBoard = board && board->BuildCount() == _board;
        if (!sameBoard || !Attempting() || (_swiped && _shownFor >= MinSeconds)) Hide();
        return;
    }
    // Each board's attempt is looked at once, when it starts.
    if (!board || board->BuildCount() == _board || !Attempting()) return;
    _board = board->BuildCount();
    if (const char* note = Due()) Show(note);
}

void OneTimeNotes::Show(const char* note) {
    // Remembered at once, and written at once: the browser's page may be closed at any moment.
    Engine::PreferenceStore::SetInt(note == GoalText ? GoalKey : EnemyKey, 1);
    Engine::PreferenceStore::Save();
    _showing = note;
    _shownFor = 0.0f;
    _swiped = false;
    if (label) label->text = note;
    if (backing) backing->SetActive(true);
}

void OneTimeNotes::Hide() {
    _showing.clear();
    if (backing) backing->SetActive(false);
}
