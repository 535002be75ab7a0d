// Fixture for the ad code: saved records in a fresh data folder (RecordTest), the settings
// assets of the facade and its adapters in the test resources (facade lines on), and simulated
// ad networks whose loads complete at the next frame step. Every test starts with nothing
// installed, started or paced, and ends the same way.
#pragma once

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Ads/AdServices.h"
#include "Engine/Ads/SimulatedAds.h"
#include "Engine/Resources.h"
#include "Engine/Time.h"
#include "Flow/AdAssignment.h"
#include "Vorl/Monetization.h"
#include "Vorl/Quill.h"
#include "Vorl/RecordFixture.h"
#include "Vorl/ReelAds.h"

class AdTest : public RecordTest {
protected:
    using Supply = Engine::Ads::Supply;

    void SetUp() override {
        RecordTest::SetUp();
        UnloadAds();
        WriteAsset("Monetization", R"({"showVorlLog":true})");
        WriteAsset("Quill", R"({"bannerTopAndroid":"unit-top","bannerBottomAndroid":"unit-bottom",)"
                            R"("interstitialAndroid":"unit-interstitial","rewardVideoAndroid":"unit-reward"})");
        WriteAsset("ReelAds", "{}");
    }
    void TearDown() override {
        UnloadAds();
        RecordTest::TearDown();
    }

    static void WriteAsset(const std::string& name, const std::string& json) {
        std::ofstream(Engine::Resources::Root() / (name + ".json")) << json;
    }

    // Loads fill at the first step, videos and interstitials last 5 s, nothing fails.
    static Engine::Ads::SimulatedAdsSettings Quick() {
        Engine::Ads::SimulatedAdsSettings settings;
        settings.randomSeed = 7;
        settings.bannerLoadSeconds = settings.interstitialLoadSeconds = settings.rewardedLoadSeconds = 0.0f;
        settings.placementLoadSeconds = 0.0f;
        settings.interstitialSeconds = settings.videoSeconds = 5.0f;
        return settings;
    }
    Engine::Ads::SimulatedAds& Simulate(Supply display, Supply video,
                                        Engine::Ads::SimulatedAdsSettings settings = Quick()) {
        auto networks = std::make_unique<Engine::Ads::SimulatedAds>(std::move(settings), display, video);
        Engine::Ads::SimulatedAds& simulated = *networks;
        Engine::Ads::Install(std::move(networks));
        return simulated;
    }
    // Starts the display adapter and lets its first loads arrive.
    void StartQuill() {
        Vorl::Quill::Init();
        RunFrames(2);
    }
    static Vorl::Monetization& facade() { return *Vorl::Monetization::instance(); }
    static Engine::Ads::SimulatedAds& simulation() { return *Engine::Ads::Simulation(false); }
    static std::optional<Engine::Ads::OverlayState> overlay() { return simulation().Screen().overlay; }

    void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6))); }
    // Lets time pass without frames, as a stay away from the game would.
    static void PassTime(double seconds) { Engine::Time::Virtual()->Advance(seconds); }
    // The number of captured lines equal to the text.
    int Lines(const std::string& text) const { return CountLog(text); }

private:
    static void UnloadAds() {
        Engine::Ads::Reset();
        Vorl::Quill::Unload();
        Vorl::Monetization::Unload();
        Vorl::ReelAds::Unload();
        AdAssignment::lastAdsTime = 0.0f;
        AdAssignment::Data::Unload();
    }
};
