// The menu's button handlers. See MHome.h.
#include "Shell/MHome.h"

#include "Engine/Log.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "Flow/AdAssignment.h"
#include "Flow/BoardSession.h"
#include "Flow/GameManager.h"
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
