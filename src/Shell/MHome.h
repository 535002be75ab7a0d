// The menu's button handlers. Each changes scene; on the way the menu shows the bottom banner,
// taps the haptics and gives the paced interstitial its chance. Nothing in code calls them:
// the menu scene binds its buttons to them by name (see Scenes/MenuScene.cpp).
#pragma once

#include <string>

#include "Engine/Component.h"
#include "Engine/Routine.h"

class MHome : public Engine::Component {
public:
    // Hides the banners this many times, HidePeriod seconds of real time apart, the first
    // HidePeriod seconds after HideBannerAds.
    static constexpr int HideCount = 20;
    static constexpr float HidePeriod = 3.0f;

    // Loads the scene and nothing else.
    void LoadSceneSafe(const std::string& n);
    // Bottom banner, haptic tap, paced interstitial, time scale 1, then the scene.
    void LoadScene(const std::string& n);
    // Play: the campaign (BoardSession::PlayCampaign), bottom banner, a fresh interstitial
    // pace, haptic tap, paced interstitial, then "GameConfig". The time scale is left as it is.
    void LoadLevel();
    // The game's MENU: back where the board came from (BoardSession::BackScene(), the menu but
    // after a designer's test) at normal speed.
    void LoadHome();
    // The player's level designer (CREATE): haptic tap, then "Designer"; no interstitial on
    // the way to making a board.
    void OpenDesigner();
    // Starts the banner-hiding routine on this object; a second press runs a second routine.
    void HideBannerAds();

private:
    static Engine::Routine RemoveBannerAds();
};
