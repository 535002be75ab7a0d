// Game flow. Sections:
//   [Life]      creation, first frame, pause and return
//   [Handlers]  start prompt, restart, next level, failure, the prompt's reset, colours
//   [Interface] settings panel, haptic switch, screenshot, button wiring
//   [Ads]       interstitial pacing, rewarded skip, banner hiding
//   [Win]       GameWin and its two routines; the unused loss routine
#include "Flow/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/GameConfig.h"
#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "Engine/Application.h"
#include "Engine/Find.h"
#include "Engine/Log.h"
#include "Engine/Platform/LinkSharer.h"
#include "Engine/PreferenceStore.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/CameraShake.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Rendering/ScreenCapture.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Flow/AdAssignment.h"
#include "Flow/BoardSession.h"
#include "Flow/CameraController.h"
#include "Flow/EyeOfFate.h"
#include "Flow/GameData.h"
#include "Flow/LevelProgression.h"
#include "Flow/RandomSeed.h"
#include "Flow/ScreenshotNotice.h"
#include "Flow/UIContext.h"
#include "Levels/LevelLink.h"
#include "Vorl/Audio.h"
#include "Vorl/Corountine.h"
#include "Vorl/HapticsManager.h"
#include "Vorl/Monetization.h"
#include "Vorl/Rounding.h"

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

// A random (version 4) GUID in its 36-character text form, lower-case hexadecimal.
std::string NewGuid() {
    static std::mt19937_64 generator{std::random_device{}()};
    uint64_t high = generator(), low = generator();
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull; // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;   // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

// Two readings of the same moment can differ in the last bits of a double (the clock's origin
// is subtracted from each); a stay counts as longer than the limit only beyond this.
constexpr double ClockSlack = 1e-6;

} // namespace

// [Life] -----------------------------------------------------------------------------------------

void GameManager::OnCreate() {
    CreateBtnEvent();
    UIContext::UpdateElements();
    using Engine::PreferenceStore;
    LevelProgress = PreferenceStore::GetInt("LevelProgress", 0);
    PlayerSpeed = PreferenceStore::GetFloat("player_speed", 7.0f);
    ColorMode = PreferenceStore::GetInt("color_mode", 0);
    IsSpeedingOutside = PreferenceStore::GetInt("is_speeding_outside", 1);
    SpeedMaxTime = PreferenceStore::GetFloat("speed_outside_max_time", 2.0f);
    Engine::Application::targetFrameRate = 60;
}

void GameManager::OnStart() {
    // Before the board builder's first frame (it was created after this manager).
    UseBoardSession();
    LoadHaptic();
    ChangeColor();
    Reset();
}

void GameManager::OnApplicationPause(bool paused) {
    // Read the clock now: the frame's realtime is that of the last frame before the stay.
    const double now = Engine::Time::ReadRealtime();
    if (!paused && now - lastTimeUserPause > static_cast<double>(delayAdsPause) + ClockSlack) {
        lastTimeUserPause = now;
        AdAssignment::ShowReelAds();
    }
    lastTimeUserPause = now;
}

// [Handlers] -------------------------------------------------------------------------------------

void GameManager::StartGame() {
    if (LevelManager) _startedOnBuild = LevelManager->BuildCount();
    if (PlayerController) PlayerController->IsInputDisabled = false;
    if (PlayerActor* piece = PlayerActor::instance.Get()) piece->SetTrail(true);
    Show(touchStartUI, false);
    Show(restartBtn, true);
}

void GameManager::restrtbutton() {
    Show(levelfailui, false);
    Show(restartBtn, false);
    if (PlayerActor* piece = PlayerActor::instance.Get()) piece->SetTrail(false);
    UseBoardSession();
    if (LevelManager) LevelManager->LoadNextLevel(::LevelManager::CurrentLevelId());
    IsGameStarted = true;
    IsGameEnded = false;
    ShowAds();
}

void GameManager::nextbutton() {
    ShowAds();
    // A board from outside goes on to the session's next board, if it has one (the endless
    // run), and otherwise back where the player came from.
    if (!BoardSession::IsCampaign() && !BoardSession::ChooseNextBoard()) {
        Engine::SceneManager::LoadScene(BoardSession::BackScene());
        return;
    }
    Show(levelcomplteui, false);
    UseBoardSession();
    if (LevelManager) LevelManager->LoadNextLevel(::LevelManager::CurrentLevelId());
    isOver = false;
    IsGameStarted = true;
    IsGameEnded = false;
    ChangeColor();
}

void GameManager::levelFail() {
    IsGameStarted = false;
    Show(levelfailui, true);
}

void GameManager::Reset() {
    Show(touchStartUI, true);
    Show(restartBtn, false);
    if (eyeOfFateText) eyeOfFateText->text = std::to_string(EyeOfFate::instance()->eyeOfFate);
}

void GameManager::ResetAfterBuild() {
    if (LevelManager && _startedOnBuild == LevelManager->BuildCount()) return;
    Reset();
}

void GameManager::UseBoardSession() {
    if (!LevelManager) return;
    LevelManager->BoardToBuild = BoardSession::Board();
    LevelManager->BoardLabel = BoardSession::Label();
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

void GameManager::DoRepeatLevel() {
    if (RandomSeed* seed = RandomSeed::instance.Get()) LevelProgression::DoRepeatLevel(*GameData::instance(), *seed);
}

void GameManager::ShortVibrate() {
    if (!GameData::instance()->isHaptic) return;
    if (Vorl::HapticsManager* haptics = Vorl::HapticsManager::instance.Get()) haptics->PlayLightImpact();
}

void GameManager::LongVibrate() {
    if (!GameData::instance()->isHaptic) return;
    if (Vorl::HapticsManager* haptics = Vorl::HapticsManager::instance.Get()) haptics->PlayDefaultVibration();
}

// [Interface] ------------------------------------------------------------------------------------

void GameManager::OpenSetting() {
    ShortVibrate();
    Show(settingUI, true);
}

void GameManager::CloseSetting() {
    ShortVibrate();
    Show(settingUI, false);
}

void GameManager::ToggleHaptic() {
    ShortVibrate(); // under the old setting: switching on is silent, switching off taps once more
    GameData& data = *GameData::instance();
    data.isHaptic = !data.isHaptic;
    GameData::SaveNow();
    LoadHaptic();
}

void GameManager::LoadHaptic() {
    if (!hapticBtn) return;
    if (auto* image = hapticBtn->GetComponent<Engine::Image>())
        image->sprite = GameData::instance()->isHaptic ? hapticOn : hapticOff;
}

void GameManager::TakeScreenshot() {
    screenshot += 1;
    const std::string name = NewGuid() + ".jpg";
    const bool saved = Engine::ScreenCapture::CaptureScreenshot(name);
    if (ScreenshotNotice* notice = Engine::FindObjectOfType<ScreenshotNotice>()) notice->Announce(saved);
}

void GameManager::ShareLevel() {
    std::string note;
    const std::shared_ptr<LevelModel> level = LevelManager ? LevelManager->CurrentLevel : nullptr;
    std::string problem = level ? "" : "there is no board";
    const std::optional<std::string> link = level ? Levels::LevelLink::Encode(*level, &problem) : std::nullopt;
    if (link) {
        note = Engine::LinkSharer::Current().Share("A Slidepaint level", *link);
    } else {
        note = "This level cannot be shared: " + problem;
        Engine::Log::Warning(note);
    }
    if (ScreenshotNotice* notice = Engine::FindObjectOfType<ScreenshotNotice>()) notice->ShowLine(note);
}

void GameManager::LeaveBoard() {
    Engine::Time::timeScale = 1.0f;
    Engine::SceneManager::LoadScene(BoardSession::BackScene());
}

std::string GameManager::SwipesLine(int swipes, const std::string& parText) {
    std::string line = std::to_string(swipes) + (swipes == 1 ? " SWIPE" : " SWIPES");
    if (!parText.empty()) line += " \u00b7 " + parText;
    return line;
}

void GameManager::CreateBtnEvent() {
    if (hapticBtn) {
        Engine::Ref<GameManager> self(this);
        hapticBtn->Bind("ToggleHaptic", [self] {
            if (self) self->ToggleHaptic();
        });
    }
    if (restartLevelBtn) restartLevelBtn->onClick.AddListener(&GameManager::ShortVibrate);
    Show(loadingUI, false);
}

// [Ads] ------------------------------------------------------------------------------------------

void GameManager::ShowAds() {
    const GameConfig::Data& config = GameConfig::instance()->data;
    const double now = Engine::Time::ReadRealtime();
    if (now < lastShowAdsTime + static_cast<double>(config.adsFrequencySeconds) && adsCount < config.adsFrequency) {
        adsCount += 1;
        return;
    }
    lastShowAdsTime = now;
    adsCount = 0;
    Vorl::Monetization::instance()->Show(Vorl::AdType::INTERSTITIAL);
}

void GameManager::SkipLevel() {
    // The outcome arrives from a later frame step, perhaps in another scene: look the manager
    // up then. Only a video watched to the end counts.
    Vorl::Monetization::instance()->ShowRewardVideo([] {
        adsCount -= 1;
        if (GameManager* manager = GameManager::Instance()) manager->GameWin();
    });
}

void GameManager::HideBannerAds() { StartRoutine(RemoveBannerAds()); }

Engine::Routine GameManager::RemoveBannerAds() {
    // Each hide is due a whole number of periods after the start, so the frames' rounding of
    // the waits does not add up over the twenty: the last one comes 60 s after the start.
    const double start = Engine::Time::realtimeSinceStartup;
    for (int hidden = 1; hidden <= BannerHideCount; ++hidden) {
        const double due = start + static_cast<double>(BannerHidePeriod) * hidden;
        co_await Engine::WaitRealSeconds(static_cast<float>(due - Engine::Time::realtimeSinceStartup));
        Vorl::Monetization::instance()->Hide(Vorl::AdType::BANNER_BOTTOM, Vorl::AdType::BANNER_TOP);
    }
}

// [Win] ------------------------------------------------------------------------------------------

void GameManager::GameWin() {
    if (isOver || IsEditing) return;
    isOver = true;
    LongVibrate();
    Vorl::Audio::Play(Vorl::AudioList::Win);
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
    if (BoardSession::IsCampaign()) manager->LevelProgress = Vorl::detail::SaturatingAdd(manager->LevelProgress, 1);
    manager->StartRoutine(GameWinCoroutine(manager));
}

namespace {
// The confetti bursts up from the lower middle of the board, in front of the painted tops,
// high and wide enough to be seen over a board of any size.
void ThrowConfettiOver(Engine::ParticleSystem& confetti, int width, int height) {
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    confetti.Transform().SetPosition({(w - 1.0f) * 0.5f, (h - 1.0f) * 0.25f, -2.5f});
    confetti.speed = h * 1.6f;
    confetti.size = 0.2f + 0.015f * std::max(w, h);
    confetti.count = 40 + static_cast<int>(w * h / 3.0f);
    confetti.lifetime = 1.6f;
}
} // namespace

Engine::Routine GameManager::GameWinCoroutine(Engine::Ref<GameManager> manager) {
    const GameConfig::Data& config = GameConfig::instance()->data;
    ::LevelManager* board = manager->LevelManager.Get();
    PlayerActor* piece = PlayerActor::instance.Get();
    if (manager->PlayerController) manager->PlayerController->IsInputDisabled = true;
    if (piece) piece->IsMoving = false;
    const bool campaign = BoardSession::IsCampaign();
    // Counted now: the board's rebuild (NEXT) starts the count again.
    const int swipes = manager->PlayerController ? manager->PlayerController->Swipes : 0;
    if (board) {
        // A board from outside keeps its own label ("SHARED LEVEL").
        std::string label = campaign ? config.levelCompletedLabel : board->LevelLabel();
        const std::string number = std::to_string(static_cast<long long>(GameData::instance()->currentLevel) + 1);
        for (size_t at = label.find('#'); campaign && at != std::string::npos; at = label.find('#', at + number.size()))
            label.replace(at, 1, number);
        if (board->leveltext) board->leveltext->text = label;
    }
    // The win counts the moment it is reached, before anything of the sequence is shown: MENU,
    // a quit or a closed tab during the confetti cannot take it back. A board from outside the
    // campaign moves nothing of it.
    if (campaign) CountCampaignWin();
    if (board) {
        CellActor::Painter painter;
        for (const Engine::Ref<CellActor>& cell : board->CellActors)
            if (cell && !cell->IsDrawn) painter.Paint(*cell);
        for (const Engine::Ref<EnemyActor>& enemy : board->EnemyActors)
            if (enemy) enemy->IsExploded = true;
        board->StartExplosion();
    }
    // The piece sinks two units into the board while the confetti falls.
    Engine::Ref<PlayerActor> lowered(piece);
    const Engine::Vector3 from = piece ? piece->Transform().Position() : Engine::Vector3(0.0f);
    if (Engine::ParticleSystem* confetti = manager->Confetti.Get()) {
        if (board) ThrowConfettiOver(*confetti, board->Width(), board->Height());
        confetti->Play();
    }
    for (float t = 0.0f; t < 1.0f;) {
        t += Engine::Time::deltaTime;
        if (lowered) lowered->Transform().SetPosition(from + Engine::Vector3(0.0f, 0.0f, 2.0f) * std::min(t, 1.0f));
        co_await Engine::EndOfFrame();
    }
    if (lowered) lowered->SetTrail(false);
    co_await Engine::WaitSeconds(config.drawCellDuration);
    if (!manager) co_return;
    manager->IsGameStarted = false;
    if (manager->swipesText) manager->swipesText->text = SwipesLine(swipes, BoardSession::ParText());
    Show(manager->levelcomplteui, true);
    // Taps meant for the board or the confetti do not fall through onto NEXT the moment the
    // panel comes up: its buttons take touches a little later.
    if (manager->levelcomplteui) {
        const double touchable = Engine::Time::realtimeSinceStartup + PanelSettleSeconds;
        for (Engine::Button* button : manager->levelcomplteui->GetComponentsInChildren<Engine::Button>(true))
            button->touchableFrom = touchable;
    }
}

void GameManager::CountCampaignWin() {
    GameData& data = *GameData::instance();
    // Saturating: a save at the end of the range stays there rather than wrapping negative.
    data.currentLevel = Vorl::detail::SaturatingAdd(data.currentLevel, 1);
    EyeOfFate::instance()->eyeOfFate = Vorl::detail::SaturatingAdd(EyeOfFate::instance()->eyeOfFate, 1);
    if (RandomSeed* seed = RandomSeed::instance.Get())
        LevelProgression::AdvanceAfterWin(data, ProgressionRules(), *seed);
    // Written at once, both together: a crash or a kill from here on keeps the win.
    Vorl::File::SaveNow(data, *EyeOfFate::instance());
}

Engine::Routine GameManager::GameLostCoroutine(Engine::Ref<GameManager> manager) {
    if (!manager) co_return;
    Engine::Camera* camera = manager->MainCam ? manager->MainCam->Cam.Get() : Engine::Camera::Main();
    if (Engine::CameraShake* shake = camera ? camera->GetComponent<Engine::CameraShake>() : nullptr)
        shake->ShakeOnce(1.0f, 1.0f, 0.3f, 0.3f);
    if (manager->PlayerController) manager->PlayerController->IsInputDisabled = true;
    if (PlayerActor* piece = PlayerActor::instance.Get()) piece->IsMoving = false;
    co_await Engine::WaitSeconds(1.0f);
    if (!manager) co_return;
    Show(manager->levelfailui, true);
    manager->IsGameStarted = false;
}
