// The menu's button handlers. See MHome.h.
#include "Shell/MHome.h"

#include "Engine/Log.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "Engine/UI/Text.h"
#include "Flow/AdAssignment.h"
#include "Flow/BoardSession.h"
#include "Flow/EndlessDirector.h"
#include "Flow/EndlessProgress.h"
#include "Flow/GameManager.h"
#include "Levels/EndlessRun.h"
#include "Vorl/HapticsManager.h"
#include "Vorl/Monetization.h"

namespace {

void ShowBottomBanner() { Vorl::Monetization::instance()->Show(Vorl::AdType::BANNER_BOTTOM); }

void TapHaptics() {
    if (Vorl::HapticsManager* haptics = Vorl::HapticsManager::instance.Get()) haptics->PlayLightImpact();
}

// Play starts the game's interstitial pace afresh: the last request is now and no occasion
// has been skipped.
void RestartInterstitialPace() {
    GameManager::lastShowAdsTime = Engine::Time::ReadRealtime();
    GameManager::adsCount = 0;
}

} // namespace

void MHome::LoadSceneSafe(const std::string& n) { Engine::SceneManager::LoadScene(n); }

void MHome::LoadScene(const std::string& n) {
    ShowBottomBanner();
    TapHaptics();
    AdAssignment::ShowAds();
    Engine::Time::timeScale = 1.0f;
    Engine::SceneManager::LoadScene(n);
}

void MHome::LoadLevel() {
    BoardSession::PlayCampaign(); // PLAY is the campaign, whatever board was played before
    ShowBottomBanner();
    RestartInterstitialPace();
    TapHaptics();
    AdAssignment::ShowAds();
    Engine::SceneManager::LoadScene("GameConfig");
}

void MHome::LoadHome() {
    Engine::Log::Info("Time scale");
    Engine::Time::timeScale = 1.0f;
    Engine::SceneManager::LoadScene(BoardSession::BackScene());
}

void MHome::OpenDesigner() {
    TapHaptics();
    Engine::Time::timeScale = 1.0f;
    Engine::SceneManager::LoadScene("Designer");
}

void MHome::StartEndless() {
    if (_makingEndless) return;
    _makingEndless = true;
    ShowBottomBanner();
    TapHaptics();
    AdAssignment::ShowAds();
    StartRoutine(MakeEndlessBoard(this));
}

// The board of the run's step, made as the game scene makes the next one, so the menu keeps
// drawing its frames meanwhile.
Engine::Routine MHome::MakeEndlessBoard(Engine::Ref<MHome> home) {
    const int step = EndlessProgress::Step();
    Levels::EndlessMaker maker(EndlessProgress::Seed(), step, EndlessProgress::Earlier());
    const double started = Engine::Time::ReadRealtime();
    while (!maker.Advance(Levels::FrameSliceSeconds)) {
        if (home && home->endlessNote && Engine::Time::ReadRealtime() - started >= NoteDelay)
            home->endlessNote->text = "Checking the level\u2026";
        co_await Engine::NextFrame();
    }
    EndlessProgress::SetCurrent(maker.Board());
    BoardSession::PlayBoard(BoardSource::Endless, maker.Board().level, "MHome");
    BoardSession::SetStep(step);
    Engine::Time::timeScale = 1.0f;
    Engine::SceneManager::LoadScene("Game");
}

void MHome::HideBannerAds() { StartRoutine(RemoveBannerAds()); }

// Each hide is due a whole number of periods after the start, so the waits, which end on a
// frame, do not add up: the last hide comes 60 s after the start, not a few frames later.
Engine::Routine MHome::RemoveBannerAds() {
    const double start = Engine::Time::realtimeSinceStartup;
    for (int hides = 1; hides <= HideCount; ++hides) {
        const double due = start + static_cast<double>(hides) * HidePeriod;
        co_await Engine::WaitRealSeconds(static_cast<float>(due - Engine::Time::realtimeSinceStartup));
        Vorl::Monetization::instance()->Hide(Vorl::AdType::BANNER_BOTTOM, Vorl::AdType::BANNER_TOP);
    }
}
