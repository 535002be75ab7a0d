// The "MHome" scene and the game's way back to it, as an engine editor would author them.
#include "Scenes/MenuScene.h"

#include "Engine/Ref.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Flow/BoardSession.h"
#include "Flow/MenuStanding.h"
#include "Vorl/File.h"
#include "Scenes/InterfaceParts.h"
#include "Shell/MHome.h"
#include "Vorl/HapticsManager.h"

namespace Scenes {

void BuildMenuScene() {
    // Usually the start scene's manager is already alive; this one then removes itself.
    Engine::SceneObject::Create("HapticsManager")->AddComponent<Vorl::HapticsManager>();

    Engine::SceneObject* canvas = MakeCanvas("MenuUI");
    Engine::Ref<MHome> home = canvas->AddComponent<MHome>();
    UiObject(*canvas, "Background", FullScreenLayout())
        ->AddComponent<Engine::Image>(Engine::Color{0.16f, 0.18f, 0.24f, 1.0f});
    MakeLabel(*canvas, "Title", "SLIDEPAINT", 120, Centred({0, 520}, {1000, 200}));
    Engine::Button* play = MakeButton(*canvas, "PlayButton", "PLAY", Centred({0, -150}, {560, 180}),
                                      InterfaceColours::Primary, 72, InterfaceColours::PrimaryCaption);
    play->Bind("LoadLevel", [home] {
        if (home) home->LoadLevel();
    });
    // Where the player stands, under the title: the level PLAY leads to and the wins so far;
    // the play button says CONTINUE once the first level is won.
    auto* standing = canvas->AddComponent<MenuStanding>();
    standing->levelLine = MakeLabel(*canvas, MenuLevelName, "", 80, Centred({0, 345}, {1000, 100}));
    standing->winsLine = MakeLabel(*canvas, MenuWinsName, "", 44, Centred({0, 265}, {1000, 60}));
    standing->winsLine->color = TopBar::ParColour;
    standing->playCaption = play->Object().Transform().Find("Caption")->Object().GetComponent<Engine::Text>();
    standing->Refresh();
    // News the player must see once: a level link that could not be opened, or else a saved
    // record that could not be read.
    std::string notice = BoardSession::TakeNotice();
    if (notice.empty()) notice = Vorl::File::TakeNotice();
    if (!notice.empty()) {
        Engine::SceneObject* backing = UiObject(*canvas, "NoticeBacking", Centred({0, 130}, {1000, 170}));
        backing->AddComponent<Engine::Image>(Engine::Color{0.08f, 0.09f, 0.13f, 0.92f});
        MakeLabel(*backing, MenuNoticeName, notice, 40, Centred({0, 0}, {940, 150}));
    }
    // The endless run, under PLAY with the same look; the space below it is kept for one more
    // entry of the same size.
    MakeButton(*canvas, "EndlessButton", "ENDLESS", Centred({0, -370}, {560, 180}), InterfaceColours::Primary, 72,
               InterfaceColours::PrimaryCaption)
        ->Bind("StartEndless", [home] {
            if (home) home->StartEndless();
        });
    // The player's own boards, made, tested and shared in the designer: under ENDLESS, the same size.
    MakeButton(*canvas, "CreateButton", "CREATE", Centred({0, -590}, {560, 180}), InterfaceColours::Primary, 72,
               InterfaceColours::PrimaryCaption)
        ->Bind("OpenDesigner", [home] {
            if (home) home->OpenDesigner();
        });
    // Says what the menu waits for while the endless board is made (empty otherwise), just above
    // PLAY, clear of the notices under the title.
    home->endlessNote = MakeLabel(*canvas, "EndlessNote", "", 48, Centred({0, -10}, {1000, 80}));
    MakeEventSystem();
}

void AddWayBackToMenu() {
    // Above the game's own canvas, so the button answers even while the start prompt covers
    // the screen, and below its panels' canvas, which covers it; the first slot of the top bar.
    Engine::SceneObject* canvas = MakeCanvas("MenuButtonUI", MenuButtonSortingOrder);
    Engine::Ref<MHome> home = canvas->AddComponent<MHome>();
    Engine::Button* menu = MakeButton(*canvas, "MenuButton", "MENU", TopBar::FromLeft(TopBar::Margin, 170),
                                      InterfaceColours::Bar, TopBar::CaptionSize);
    menu->Bind("LoadHome", [home] {
        if (home) home->LoadHome();
    });
}

} // namespace Scenes
