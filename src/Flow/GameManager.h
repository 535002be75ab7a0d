// The controller of play in the game scene: the shared board materials and their colours, the
// panels of the interface, the flags that gate input and movement, the start and restart
// handlers, the win sequence and haptic feedback. One per game scene, reached through
// GameManager::Instance().
//
// Flow of one level: LevelManager builds the board and, drawCellDuration seconds later, calls
// Reset() (start prompt shown) -> StartGame() (input on, trail on) -> play until GameWin() ->
// win sequence -> level-complete panel. restrtbutton() builds the same level again.
//
// Interface handlers (StartGame, restrtbutton) have no caller in code: the scene binds them to
// its buttons by name.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Ref.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Routine.h"
#include "Vorl/MonoSingleton.h"

class CameraController;
class LevelManager;
class PlayerController;

namespace Engine {
class ParticleSystem;
class SceneObject;
class Text;
} // namespace Engine

class GameManager : public MonoSingleton<GameManager> {
public:
    Engine::Ref<CameraController> MainCam;
    Engine::Ref<::LevelManager> LevelManager;
    Engine::Ref<::PlayerController> PlayerController;
    std::vector<int32_t> LevelOrders; // authored level order; compared with LevelProgress by the builder
    Engine::Ref<Engine::ParticleSystem> Confetti;

    // Shared by the piece, the enemies and the cells; ChangeColor recolours them.
    Engine::MaterialPtr PlayerMaterial = Engine::Material::Create("PlayerMaterial");
    Engine::MaterialPtr EnemyMaterial = Engine::Material::Create("EnemyMaterial");
    Engine::MaterialPtr DrawnCellMaterial = Engine::Material::Create("DrawnCellMaterial");
    Engine::MaterialPtr DrawingCellMaterial = Engine::Material::Create("DrawingCellMaterial");
    Engine::MaterialPtr DefaultCellMaterial = Engine::Material::Create("DefaultCellMaterial");
    Engine::MaterialPtr CellShadowMaterial = Engine::Material::Create("CellShadowMaterial");

    // Tuning values read from the preference store at creation.
    int32_t LevelProgress = 0; // levels won in this run; never written back
    float PlayerSpeed = 7.0f;
    int32_t ColorMode = 0;
    int32_t IsSpeedingOutside = 1; // exactly 1: the piece counts its time spent laying a trail
    float SpeedMaxTime = 2.0f;

    int32_t _currentColor = 0;

    Engine::Ref<Engine::SceneObject> levelcomplteui; // level-complete panel
    Engine::Ref<Engine::SceneObject> levelfailui;    // failure panel
    Engine::Ref<Engine::SceneObject> touchStartUI;   // start prompt
    Engine::Ref<Engine::SceneObject> restartBtn;     // restart button shown during play
    Engine::Ref<Engine::SceneObject> loadingUI;
    Engine::Ref<Engine::SceneObject> settingUI;
    Engine::Ref<Engine::Text> eyeOfFateText;

    bool IsGameStarted = true; // input gate: the piece takes swipes only while true
    bool IsGameEnded = false;  // movement gate: the piece is held still while true
    bool isOver = false;       // a win of this level has begun; later wins are ignored

    // Reads the tuning keys and asks for 60 frames per second.
    void OnCreate() override;
    // First frame: the paint colour, then the start prompt.
    void OnStart() override;

    // The board reports a full board. Runs the win sequence once per level.
    void GameWin();
    // The board's game-over notification. Touching an enemy never ends an attempt: no action.
    void GameOver() {}
    // Start prompt: input on, the piece's trail on, prompt hidden, restart button shown.
    void StartGame();
    // Restart button: the same level is built again.
    void restrtbutton();
    // Shows the start prompt and hides the restart button (after each board build).
    void Reset();
    // Recolours the board with the paint colour of the current level count.
    void ChangeColor();
    // Level cache hook of the random level order; nothing needs caching.
    void LoadAllLevelsToCache() {}

    // Haptic feedback, only while the player's haptics switch is on.
    static void ShortVibrate();
    static void LongVibrate();

private:
    static Engine::Routine IWaitingForVictory(Engine::Ref<GameManager> manager);
    static Engine::Routine GameWinCoroutine(Engine::Ref<GameManager> manager);
};
