// Game flow. Sections:
//   [Life]      creation, first frame
//   [Handlers]  start prompt, restart, the prompt's reset, colours, haptics
//   [Win]       GameWin and its two routines
#include "Flow/GameManager.h"

#include <algorithm>
#include <string>

#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/GameConfig.h"
#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "Engine/Application.h"
#include "Engine/Log.h"
#include "Engine/PreferenceStore.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Text.h"
#include "Flow/GameData.h"
#include "Flow/LevelProgression.h"
#include "Flow/RandomSeed.h"
#include "Vorl/Corountine.h"
#include "Vorl/HapticsManager.h"

namespace {

void Show(const Engine::Ref<Engine::SceneObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

LevelProgression::Rules ProgressionRules() {
    const GameConfig::Data& config = GameConfig::instance()->data;
    LevelProgression::Rules rules;
    rules.maxLevel = config.maxLevel;
    rules.repeatLevel = config.repeatLevel;
    rules.repeatCircle = config.repeatCircle;
    rules.repeatAmount = config.repeatAmount;
    return rules;
}

} // namespace

// [Life] -----------------------------------------------------------------------------------------

void GameManager::OnCreate() {
    using Engine::PreferenceStore;
    LevelProgress = PreferenceStore::GetInt("LevelProgress", 0);
    PlayerSpeed = PreferenceStore::GetFloat("player_speed", 7.0f);
    ColorMode = PreferenceStore::GetInt("color_mode", 0);
    IsSpeedingOutside = PreferenceStore::GetInt("is_speeding_outside", 1);
    SpeedMaxTime = PreferenceStore::GetFloat("speed_outside_max_time", 2.0f);
    Engine::Application::targetFrameRate = 60;
}

void GameManager::OnStart() {
    ChangeColor();
    Reset();
}

// [Handlers] -------------------------------------------------------------------------------------

void GameManager::StartGame() {
    if (PlayerController) PlayerController->IsInputDisabled = false;
    if (PlayerActor* piece = PlayerActor::instance.Get()) piece->SetTrail(true);
    Show(touchStartUI, false);
    Show(restartBtn, true);
}

void GameManager::restrtbutton() {
    Show(levelfailui, false);
    Show(restartBtn, false);
    if (PlayerActor* piece = PlayerActor::instance.Get()) piece->SetTrail(false);
    if (LevelManager) LevelManager->LoadNextLevel(::LevelManager::CurrentLevelId());
    IsGameStarted = true;
    IsGameEnded = false;
}

void GameManager::Reset() {
    Show(touchStartUI, true);
    Show(restartBtn, false);
}

void GameManager::ChangeColor() {
    _currentColor += 1;
    const GameConfig::Data& config = GameConfig::instance()->data;
    DefaultCellMaterial->SetColor(config.defaultCellColor);
    if (config.paintColors.empty()) {
        Engine::Log::Error("GameConfig has no paint colours; the board keeps its colours.");
        return;
    }
    RandomSeed* seed = RandomSeed::instance.Get();
    const int count = static_cast<int>(config.paintColors.size());
    const int index = seed ? seed->GetSeed(GameData::instance()->currentLevel, count) : 0;
    const Engine::Color colour = config.paintColors[static_cast<size_t>(index)];
    CellShadowMaterial->SetColor(colour);
    DrawingCellMaterial->SetColor(colour);
    DrawnCellMaterial->SetColor(colour);
    PlayerMaterial->SetColor(colour);
}

void GameManager::ShortVibrate() {
    if (!GameData::instance()->isHaptic) return;
    if (Vorl::HapticsManager* haptics = Vorl::HapticsManager::instance.Get()) haptics->PlayLightImpact();
}

void GameManager::LongVibrate() {
    if (!GameData::instance()->isHaptic) return;
    if (Vorl::HapticsManager* haptics = Vorl::HapticsManager::instance.Get()) haptics->PlayDefaultVibration();
}

// [Win] ------------------------------------------------------------------------------------------

void GameManager::GameWin() {
    if (isOver) return;
    isOver = true;
    LongVibrate();
    Show(restartBtn, false);
    Vorl::Corountine::Invoke(IWaitingForVictory(this), LevelManager.Get());
}

Engine::Routine GameManager::IWaitingForVictory(Engine::Ref<GameManager> manager) {
    // The piece may still be sliding when the board fills up: hold it, then win.
    while (PlayerActor* piece = PlayerActor::instance.Get()) {
        if (!piece->IsMoving) break;
        Engine::Log::Info("Waiting for player finish moving.");
        piece->IsMoving = false;
        co_await Engine::EndOfFrame();
    }
    if (!manager) co_return;
    manager->IsGameEnded = true;
    manager->LevelProgress += 1;
    manager->StartRoutine(GameWinCoroutine(manager));
}

Engine::Routine GameManager::GameWinCoroutine(Engine::Ref<GameManager> manager) {
    const GameConfig::Data& config = GameConfig::instance()->data;
    ::LevelManager* board = manager->LevelManager.Get();
    PlayerActor* piece = PlayerActor::instance.Get();
    if (manager->PlayerController) manager->PlayerController->IsInputDisabled = true;
    if (piece) piece->IsMoving = false;
    if (board) {
        std::string label = config.levelCompletedLabel;
        const std::string number = std::to_string(GameData::instance()->currentLevel + 1);
        for (size_t at = label.find('#'); at != std::string::npos; at = label.find('#', at + number.size()))
            label.replace(at, 1, number);
        if (board->leveltext) board->leveltext->text = label;
        for (const Engine::Ref<CellActor>& cell : board->CellActors)
            if (cell && !cell->IsDrawn) cell->DrawCell(true);
        for (const Engine::Ref<EnemyActor>& enemy : board->EnemyActors)
            if (enemy) enemy->IsExploded = true;
        board->StartExplosion();
    }
    // The piece sinks two units into the board while the confetti falls.
    Engine::Ref<PlayerActor> lowered(piece);
    const Engine::Vector3 from = piece ? piece->Transform().Position() : Engine::Vector3(0.0f);
    if (manager->Confetti) manager->Confetti->Play();
    for (float t = 0.0f; t < 1.0f;) {
        t += Engine::Time::deltaTime;
        if (lowered) lowered->Transform().SetPosition(from + Engine::Vector3(0.0f, 0.0f, 2.0f) * std::min(t, 1.0f));
        co_await Engine::EndOfFrame();
    }
    if (lowered) lowered->SetTrail(false);
    co_await Engine::WaitSeconds(config.drawCellDuration);
    if (!manager) co_return;
    manager->IsGameStarted = false;
    Show(manager->levelcomplteui, true);
    GameData& data = *GameData::instance();
    data.currentLevel += 1;
    // FIXME: the countdown screens' counter (eyeOfFate) is raised here once its record exists.
    if (RandomSeed* seed = RandomSeed::instance.Get()) LevelProgression::AdvanceAfterWin(data, ProgressionRules(), *seed);
}
