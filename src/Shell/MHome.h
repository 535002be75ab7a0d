// The menu's button handlers. Each changes scene; on the way the menu shows the bottom banner,
// taps the haptics and gives the paced interstitial its chance. Nothing in code calls them:
// the menu scene binds its buttons to them by name (see Scenes/MenuScene.cpp).
#pragma once

#include <string>

#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Engine/Routine.h"

namespace Engine {
class Text;
} // namespace Engine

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
    // Endless: bottom banner, haptic tap, paced interstitial, then the board of the run's step
    // is made in slices (a note shows once it takes longer than NoteDelay) and "Game" plays
    // it. A second press while the board is being made does nothing.
    void StartEndless();
    // The menu's note under the title while the endless board is made (may be empty).
    Engine::Ref<Engine::Text> endlessNote;
    static constexpr double NoteDelay = 0.2; // seconds of real time
    // Starts the banner-hiding routine on this object; a second press runs a second routine.
    void HideBannerAds();

private:
    static Engine::Routine RemoveBannerAds();
    static Engine::Routine MakeEndlessBoard(Engine::Ref<MHome> home);
    bool _makingEndless = false;
};
