// The controller of play in the game scene: the shared board materials and their colours, the
// panels of the interface, the flags that gate input and movement, the start, restart and
// next-level handlers, the win sequence, haptic feedback, the screenshot, and the pacing of the
// game's advertisements. One per game scene, reached through GameManager::Instance().
//
// Flow of one level: LevelManager builds the board and, drawCellDuration seconds later, calls
// Reset() (start prompt shown) -> StartGame() (input on, trail on) -> play until GameWin() ->
// win sequence -> level-complete panel -> nextbutton() builds the chosen level in a new colour.
// A campaign win counts (saved level, win counter, next level chosen) as soon as the piece has
// stopped on the full board, so nothing pressed or closed during the confetti can lose it.
// restrtbutton() builds the same level again. Nothing in play loses an attempt: GameOver()
// does nothing, and the failure panel shows only through levelFail().
//
// Interface handlers (StartGame, restrtbutton, nextbutton, levelFail, OpenSetting,
// CloseSetting, ToggleHaptic, TakeScreenshot, ShareLevel, LeaveBoard, SkipLevel, HideBannerAds)
// have no caller in code: the scene binds them to its controls by name (the haptic switch is
// bound at creation).
//
// Boards from outside the campaign (Flow/BoardSession.h: a link, the endless run, the
// designer's test) play the same way, but their win moves nothing of the campaign (the saved
// progress, the repeat cycles, the win count, LevelProgress); NEXT after such a win asks the
// session for the next board, or else goes back to the session's BackScene(). The ad occasions
// are the campaign's: every restart and every NEXT.
//
// Ad pacing. Every restart and every next level is an interstitial occasion (ShowAds): one is
// asked for once adsFrequencySeconds of real time have passed since the last one, or else at
// the occasion after adsFrequency skipped ones. A rewarded skip owes one more occasion. Coming
// back from more than delayAdsPause seconds in the background asks AdAssignment for a video.
// The two interstitial values belong to the class and last for the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math.h"
#include "Engine/Ref.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Routine.h"
#include "Vorl/MonoSingleton.h"

class CameraController;
class LevelManager;
class PlayerController;

namespace Engine {
class Button;
class ParticleSystem;
class SceneObject;
class Text;
} // namespace Engine

class GameManager : public MonoSingleton<GameManager> {
public:
    Engine::Ref<Engine::SceneObject> MainLight; // kept with the scene; no rule uses it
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

    std::vector<std::vector<Engine::Color>> Colors, Colors1; // palettes kept with the scene; unread
    int32_t _currentColor = 0;                               // raised by every ChangeColor; unread
    int32_t badFpsCounter = 0;                               // unused
    bool IsQualityDown = false;                              // unused
    float SpeedMaxMultiplier = 0.0f;                         // unused
    float SpeedMaxTime = 2.0f;                               // tuning value; nothing further
    int32_t screenshot = 0;                                  // screenshots asked for in this run
    std::vector<int32_t> order;                              // unused

    Engine::Ref<Engine::SceneObject> levelcomplteui; // level-complete panel
    Engine::Ref<Engine::SceneObject> levelfailui;    // failure panel
    Engine::Ref<Engine::SceneObject> touchStartUI;   // start prompt
    Engine::Ref<Engine::SceneObject> restartBtn;     // restart button shown during play
    Engine::Ref<Engine::SceneObject> loadingUI;      // loading overlay, hidden at creation
    Engine::Ref<Engine::SceneObject> settingUI;      // settings panel
    Engine::Ref<Engine::Text> eyeOfFateText;         // the countdown screens' win counter
    Engine::Ref<Engine::Button> hapticBtn;           // haptic switch; its image shows hapticOn / hapticOff
    Engine::Ref<Engine::Button> restartLevelBtn;     // second restart button; also taps the haptics
    Engine::Ref<Engine::Text> swipesText;            // the level-complete panel's "9 SWIPES · PAR 7"
    Engine::Sprite hapticOn, hapticOff;

    bool IsGameStarted = true; // input gate: the piece takes swipes only while true
    bool IsGameEnded = false;  // movement gate: the piece is held still while true
    bool isOver = false;       // a win of this level has begun; later wins are ignored
    // Set by the level editor in its scene: a board painted full there is a board being
    // designed, not a win (no win sequence, no progress, the piece stays in its plane).
    bool IsEditing = false;

    // Video advertisement on return: the shortest stay away that earns one, seconds, and the
    // real time (seconds since start-up) of the last pause or return.
    float delayAdsPause = 90.0f;
    double lastTimeUserPause = 0.0;
    // Interstitial pacing for the run: the real time of the last request (seconds since
    // start-up) and the occasions passed over since then (below 0 after rewarded skips).
    static inline double lastShowAdsTime = 0.0;
    static inline int32_t adsCount = 0;

    // Wires the buttons, gathers the interface registry, reads the tuning keys, asks for 60
    // frames per second.
    void OnCreate() override;
    // First frame: the haptic switch's image, the paint colour, then the start prompt.
    void OnStart() override;
    // Going to the background and coming back (the video advertisement on return).
    void OnApplicationPause(bool paused) override;

    // The board reports a full board (or a rewarded skip completed). Runs the win sequence
    // once per level; never in the level editor.
    void GameWin();
    // The board's game-over notification. Touching an enemy never ends an attempt: no action.
    void GameOver() {}
    // Start prompt: input on, the piece's trail on, prompt hidden, restart button shown.
    void StartGame();
    // Restart button: the same level is built again (colour and progress kept), then an
    // interstitial occasion.
    void restrtbutton();
    // Level-complete panel: an interstitial occasion, then the level the win chose, in a new colour.
    void nextbutton();
    // Shows the failure panel and closes the input gate. No rule of play calls it.
    void levelFail();
    // Shows the start prompt, hides the restart button, shows the win counter.
    void Reset();
    // Reset, drawCellDuration after each build, unless the attempt on that board has begun
    // already (the prompt the scene showed at its start was pressed at once, or the prompt of
    // an earlier build): the prompt never comes back over a running attempt.
    void ResetAfterBuild();
    // Recolours the board with the paint colour of the current level count.
    void ChangeColor();
    // The haptic switch: a tap under the old setting, then the setting flips.
    void ToggleHaptic();
    // The switch's image follows the saved setting.
    void LoadHaptic();
    // Asks the screen capture for "<new GUID>.jpg" in the persistent data folder.
    void TakeScreenshot();
    // Hands the link of the board being played (any source; a campaign level's is encoded from
    // it) to the platform's link sharer and shows its note as the screenshot's line shows.
    void ShareLevel();
    // Leaves the board for the session's BackScene() (the refused board's way back).
    void LeaveBoard();
    // The level-complete panel's line: "9 SWIPES · PAR 7", or the swipes alone before a par.
    static std::string SwipesLine(int swipes, const std::string& parText);
    // Settings panel, each with a tap.
    void OpenSetting();
    void CloseSetting();
    // Creation: the haptic switch calls ToggleHaptic, the second restart button also taps,
    // the loading overlay goes.
    void CreateBtnEvent();
    // Repeat-level pick of the progression (see Flow/LevelProgression.h).
    void DoRepeatLevel();
    // Level cache hook of the random level order; nothing needs caching.
    void LoadAllLevelsToCache() {}

    // One interstitial occasion under the pacing rule above.
    static void ShowAds();
    // Offers a rewarded video; watching it to the end wins the level and owes one more
    // occasion before the next count-based interstitial. Skipped, failed or unavailable:
    // nothing happens.
    void SkipLevel();
    // Hides the banners every 3 s of real time, 20 times.
    void HideBannerAds();

    // Haptic feedback, only while the player's haptics switch is on.
    static void ShortVibrate();
    static void LongVibrate();

    // The loss presentation: a camera shake, input off, and a second later the failure panel.
    // Kept for a rule that would end an attempt; nothing starts it.
    static Engine::Routine GameLostCoroutine(Engine::Ref<GameManager> manager);

    // Hiding period and count of the banner routine.
    static constexpr float BannerHidePeriod = 3.0f;
    static constexpr int BannerHideCount = 20;
    // Seconds of real time after the level-complete panel comes up before its buttons take
    // touches.
    static constexpr double PanelSettleSeconds = 0.5;

private:
    // Points the board builder at the session's board (none in the campaign) and its label.
    void UseBoardSession();

    unsigned long long _startedOnBuild = 0; // the board build (LevelManager::BuildCount) the last attempt began on

    static Engine::Routine IWaitingForVictory(Engine::Ref<GameManager> manager);
    static Engine::Routine GameWinCoroutine(Engine::Ref<GameManager> manager);
    // A campaign win: the saved level and the win counter go up by one and the progression
    // chooses the next level.
    static void CountCampaignWin();
    static Engine::Routine RemoveBannerAds();
};
