// The "Game" scene, as an engine editor would author it. Creation order matters:
//   1. the seed, the haptics manager and the ad initiators (toolkit managers; copies from an
//      earlier scene destroy themselves);
//   2. the interface, so that the game manager finds its buttons wired and its elements
//      registered when it is created;
//   3. the game manager, filled in while its object is inactive (as a saved scene is) and then
//      activated, which runs its creation; the board templates look up its shared materials,
//      so it comes before the pools;
//   4. the camera rig, the pools, the steering controller (which makes the piece) and the board
//      builder, which builds the first board on its first frame, after every object here.
//
// Interface layout, in reference units (1080 x 1920): the top bar (Scenes/InterfaceParts.h) holds
// one row of equal-height controls above the board (the level cameras keep the board below
// 0.87 of the screen and above the banners): MENU, the labelled win counter, the skip-level
// entry, RESTART and SETTINGS, with the level label and the board's par centred under the row.
// The start prompt's words sit under the board. The panels cover the screen on a canvas above
// every control; the level-complete panel's SCREENSHOT and SHARE stand side by side.
#include "Scenes/GameScene.h"

#include <numeric>

#include "Board/CameraFraming.h"
#include "Board/GameConfig.h"
#include "Board/LevelManager.h"
#include "Board/PlayerController.h"
#include "Engine/ObjectPool.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/CameraShake.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/GraphicRaycaster.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ModalPanel.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Flow/AspectRaito.h"
#include "Flow/BGFiller.h"
#include "Flow/BoardProof.h"
#include "Flow/BoardSession.h"
#include "Flow/CameraAspect3D.h"
#include "Flow/CameraController.h"
#include "Flow/EndlessDirector.h"
#include "Flow/GameManager.h"
#include "Flow/OneTimeNotes.h"
#include "Flow/RandomSeed.h"
#include "Flow/RewardBtn.h"
#include "Flow/ScreenshotNotice.h"
#include "Flow/SoundSwitch.h"
#include "Flow/SwipeHint.h"
#include "Flow/UiIngame.h"
#include "Flow/UiManager.h"
#include "Scenes/InterfaceParts.h"
#include "Scenes/MenuScene.h"
#include "Shell/SavedSoundStates.h"
#include "Vorl/AudioInitiator.h"
#include "Vorl/HapticsManager.h"
#include "Vorl/QuillInitiator.h"
#include "Vorl/ReelAdsInitiator.h"
#include "Vorl/UI/Button.h"

namespace Scenes {
namespace {

// A full-screen panel with a dimmed backdrop that takes the touches meant for what it covers,
// and a title.
Engine::SceneObject* Panel(Engine::SceneObject& parent, const char* name, const char* title, float alpha) {
    Engine::SceneObject* panel = UiObject(parent, name, FullScreenLayout());
    Engine::Color backdrop = InterfaceColours::Backdrop;
    backdrop.a = alpha;
    panel->AddComponent<Engine::Image>(backdrop);
    panel->AddComponent<Engine::ModalPanel>(); // no swipes steer while it shows
    MakeLabel(*panel, "Title", title, 96, Centred({0, 400}, {1000, 160}));
    return panel;
}

// Scene handlers reach the manager when pressed: the buttons exist before it does.
template <void (GameManager::*Handler)()>
void BindToManager(Engine::Button& button, const char* name) {
    button.Bind(name, [] {
        if (GameManager* gm = GameManager::Instance()) (gm->*Handler)();
    });
}

// A switch of the settings panel with its caption to the left: the haptics switch, or a
// toolkit audio switch when `channel` is given.
Engine::Button* SettingsSwitch(Engine::SceneObject& panel, const char* name, const char* caption, float y) {
    MakeLabel(panel, (std::string(name) + "Label").c_str(), caption, 56, Centred({-190, y}, {420, ThumbSide}))
        ->alignment = Engine::TextAnchor::MiddleLeft;
    // The switch's picture is twice as wide as it is tall.
    return MakeButton<Vorl::UI::Button>(panel, name, nullptr, Centred({230, y}, {2 * ThumbSide, ThumbSide}),
                                        Engine::Color::White());
}

// The game manager's interface, ready to be handed to it.
struct Interface {
    Engine::Text* levelText = nullptr;
    Engine::Text* parText = nullptr;
    Engine::Text* swipesText = nullptr;
    Engine::Button* promptButton = nullptr;
    Engine::SceneObject* promptWords = nullptr;
    Engine::SceneObject* refused = nullptr;
    Engine::Text* refusedReason = nullptr;
    Engine::Text* levelPercentageText = nullptr;
    Engine::Text* eyeOfFateText = nullptr;
    Engine::SceneObject* prompt = nullptr;
    Engine::SceneObject* restart = nullptr;
    Engine::SceneObject* complete = nullptr;
    Engine::SceneObject* failed = nullptr;
    Engine::SceneObject* settings = nullptr;
    Engine::SceneObject* loading = nullptr;
    Engine::Button* hapticSwitch = nullptr;
    Engine::Button* restartLevel = nullptr;
};

// The top bar (see InterfaceParts.h): MENU (its own canvas, MenuScene.cpp), the win counter,
// the skip-level entry, RESTART and SETTINGS, one row of equal height; the level label under it.
void BuildTopBar(Engine::SceneObject& canvas, Interface& ui) {
    using namespace TopBar;
    ui.levelText = MakeLabel(canvas, "LevelText", "LEVEL 1", 64,
                             Layout{{0.5f, 1}, {0.5f, 1}, {0, -LabelTop}, {700, LabelHeight}, {0.5f, 1}});
    ui.parText = MakeLabel(canvas, "ParText", "", ParSize,
                           Layout{{0.5f, 1}, {0.5f, 1}, {0, -ParTop}, {700, ParHeight}, {0.5f, 1}});
    ui.parText->color = ParColour;
    ui.levelPercentageText =
        MakeLabel(canvas, "LevelPercentageText", "", 40,
                  Layout{{0.5f, 1}, {0.5f, 1}, {0, -LabelTop - LabelHeight}, {400, 60}, {0.5f, 1}});

    // The counter of levels won, labelled so it reads as what it is.
    Engine::SceneObject* wins = UiObject(canvas, "WinCounter", FromLeft(Margin + 170 + 14, 150));
    wins->AddComponent<Engine::Image>(Engine::Color{0.12f, 0.13f, 0.18f, 0.85f});
    MakeLabel(*wins, "Caption", "WINS", 28, Layout{{0, 0.5f}, {1, 1}, {0, 0}, {0, 0}})->color = {0.7f, 0.72f, 0.78f, 1};
    ui.eyeOfFateText = MakeLabel(*wins, "EyeOfFateText", "0", 46, Layout{{0, 0}, {1, 0.62f}, {0, 0}, {0, 0}});

    // The rewarded skip: its entry shows only while a video is ready and the player can steer.
    Engine::SceneObject* skipHolder = UiObject(canvas, "RewardBtn", FromLeft(372, 226));
    auto* reward = skipHolder->AddComponent<RewardBtn>();
    Engine::SceneObject* skip = UiObject(*skipHolder, "SkipLevel", FullScreenLayout());
    Engine::SceneObject* shadow = UiObject(*skip, "Shadow", Centred({0, -6}, {226, Height}));
    shadow->AddComponent<Engine::Image>(Engine::Color{0.0f, 0.0f, 0.0f, 0.35f});
    Engine::Button* skipButton =
        MakeButton<Vorl::UI::Button>(*skip, "SkipButton", "SKIP LEVEL", FullScreenLayout(), InterfaceColours::Primary,
                                     34, InterfaceColours::PrimaryCaption);
    BindToManager<&GameManager::SkipLevel>(*skipButton, "SkipLevel");
    auto* filler = shadow->AddComponent<BGFiller>();
    filler->reference = skipButton->GetComponent<Engine::RectTransform>(); // the shadow stays the button's size
    skip->SetActive(false);
    reward->target = skip;

    Engine::Button* restart = MakeButton(canvas, "RestartButton", "RESTART", FromRight(Margin + 220 + 14, 210),
                                         InterfaceColours::Bar, CaptionSize);
    BindToManager<&GameManager::restrtbutton>(*restart, "restrtbutton");
    restart->Object().SetActive(false);
    ui.restart = &restart->Object();

    Engine::Button* openSettings =
        MakeButton(canvas, "SettingsButton", "SETTINGS", FromRight(Margin, 220), InterfaceColours::Bar, CaptionSize);
    BindToManager<&GameManager::OpenSetting>(*openSettings, "OpenSetting");
}

Interface BuildInterface() {
    Interface ui;
    Engine::SceneObject* canvasObject = MakeCanvas("GameUI", GameInterfaceSortingOrder);
    canvasObject->AddComponent<UiManager>();
    MakeEventSystem();

    // The start prompt covers the screen: any tap starts the attempt (the controls created
    // after it lie above it and take their own taps). Its words sit on a dark backing in the
    // strip under the board, so they read on any board and never cover the piece.
    ui.prompt = UiObject(*canvasObject, "TouchToStart", FullScreenLayout());
    ui.prompt->AddComponent<Engine::Image>(Engine::Color{0, 0, 0, 0});
    Engine::SceneObject* backing =
        UiObject(*ui.prompt, "HintBacking", Layout{{0.5f, 0}, {0.5f, 0}, {0, 150}, {640, 110}, {0.5f, 0}});
    backing->AddComponent<Engine::Image>(Engine::Color{0.08f, 0.09f, 0.13f, 0.88f});
    MakeLabel(*backing, "Hint", "TAP TO START", 60);
    ui.promptWords = backing;
    Engine::Button* prompt = ui.prompt->AddComponent<Engine::Button>();
    ui.promptButton = prompt;
    AddTapSound(*prompt);
    BindToManager<&GameManager::StartGame>(*prompt, "StartGame");
    // The bottom banner the menu's play button showed goes once play begins.
    BindToManager<&GameManager::HideBannerAds>(*prompt, "HideBannerAds");
    ui.prompt->SetActive(false);

    BuildTopBar(*canvasObject, ui);

    // The first level's swipe hint, until the first swipe.
    Engine::SceneObject* hintObject = UiObject(*canvasObject, "SwipeHint", Layout{{0, 0}, {0, 0}, {0, 0}, {150, 150}});
    auto* hint = hintObject->AddComponent<SwipeHint>();
    hint->arrow = hintObject->AddComponent<Engine::Image>(Engine::Sprite("hintRight"));
    Engine::SceneObject* hintBacking =
        UiObject(*hintObject, "CaptionBacking", Layout{{0.5f, 0}, {0.5f, 0}, {0, -6}, {210, 66}, {0.5f, 1}});
    hint->backing = hintBacking->AddComponent<Engine::Image>(Engine::Color{0.08f, 0.09f, 0.13f, 0.85f});
    hint->label = MakeLabel(*hintBacking, "Caption", "SWIPE", 42);

    // The notes told once (the goal, what enemies are): in the strip at the foot of the screen,
    // under the board's safe area, where they cover no cell.
    auto* notes = canvasObject->AddComponent<OneTimeNotes>();
    Engine::SceneObject* noteBacking =
        UiObject(*canvasObject, "NoteBacking", Layout{{0.5f, 0}, {0.5f, 0}, {0, 14}, {1000, 132}, {0.5f, 0}});
    noteBacking->AddComponent<Engine::Image>(Engine::Color{0.08f, 0.09f, 0.13f, 0.88f});
    notes->label = MakeLabel(*noteBacking, "Note", "", 44, Centred({0, 0}, {960, 120}));
    notes->backing = noteBacking;
    noteBacking->SetActive(false);

    // The panels lie on a canvas of their own above every control (the menu button's canvas
    // included): while one shows, what it covers takes no taps.
    Engine::SceneObject* panels = MakeCanvas("GamePanels", GamePanelsSortingOrder);

    ui.complete = Panel(*panels, "LevelComplete", "LEVEL COMPLETE", 0.7f);
    BindToManager<&GameManager::nextbutton>(*MakeButton(*ui.complete, "NextButton", "NEXT",
                                                        Centred({0, -150}, {480, 160}), InterfaceColours::Primary, 64,
                                                        InterfaceColours::PrimaryCaption),
                                            "nextbutton");
    ui.swipesText = MakeLabel(*ui.complete, "SwipesText", "", 56, Centred({0, 200}, {1000, 100}));
    BindToManager<&GameManager::TakeScreenshot>(*MakeButton(*ui.complete, "ScreenshotButton", "SCREENSHOT",
                                                            Centred({-250, -360}, {460, 140}),
                                                            InterfaceColours::Secondary, 48),
                                                "TakeScreenshot");
    BindToManager<&GameManager::ShareLevel>(*MakeButton(*ui.complete, "ShareButton", "SHARE",
                                                        Centred({250, -360}, {460, 140}), InterfaceColours::Secondary,
                                                        48),
                                            "ShareLevel");
    ui.complete->SetActive(false);

    // A board from a link or the endless run that is not proven winnable is not played.
    ui.refused = Panel(*panels, "LevelRefused", "CAN'T PLAY THIS LEVEL", 0.92f);
    ui.refusedReason = MakeLabel(*ui.refused, "Reason", "", 48, Centred({0, 180}, {960, 240}));
    BindToManager<&GameManager::LeaveBoard>(*MakeButton(*ui.refused, "MenuButton", "MENU",
                                                        Centred({0, -150}, {480, 160}), InterfaceColours::Primary, 64,
                                                        InterfaceColours::PrimaryCaption),
                                            "LeaveBoard");
    ui.refused->SetActive(false);

    ui.failed = Panel(*panels, "LevelFailed", "TRY AGAIN", 0.7f);
    ui.restartLevel = MakeButton(*ui.failed, "RestartLevelButton", "RESTART", Centred({0, -150}, {480, 160}),
                                 InterfaceColours::Primary, 56, InterfaceColours::PrimaryCaption);
    BindToManager<&GameManager::restrtbutton>(*ui.restartLevel, "restrtbutton");
    ui.failed->SetActive(false);

    ui.settings = Panel(*panels, "Settings", "SETTINGS", 0.9f);
    // Its click handler and picture come from the game manager (ToggleHaptic, LoadHaptic).
    ui.hapticSwitch = SettingsSwitch(*ui.settings, "HapticButton", "HAPTICS", 220);
    // The toolkit's sound and music switches, saved in their own record.
    const std::pair<const char*, SoundSwitch::Channel> audio[] = {{"SOUND", SoundSwitch::Channel::Sound},
                                                                  {"MUSIC", SoundSwitch::Channel::Music}};
    float y = 50;
    for (const auto& [caption, channel] : audio) {
        Engine::Button* button = SettingsSwitch(
            *ui.settings, channel == SoundSwitch::Channel::Sound ? "SoundButton" : "MusicButton", caption, y);
        auto* audioSwitch = button->Object().AddComponent<SoundSwitch>();
        audioSwitch->channel = channel;
        audioSwitch->on = Engine::Sprite("hapticOn");
        audioSwitch->off = Engine::Sprite("hapticOff");
        audioSwitch->Wire();
        y -= 170;
    }
    BindToManager<&GameManager::CloseSetting>(*MakeButton(*ui.settings, "CloseButton", "CLOSE",
                                                          Centred({0, -420}, {480, 140}), InterfaceColours::Primary, 56,
                                                          InterfaceColours::PrimaryCaption),
                                              "CloseSetting");
    ui.settings->SetActive(false);

    // A saved screenshot is shown by a flash and a line naming where it went.
    Engine::SceneObject* notice = UiObject(*panels, "ScreenshotNotice", FullScreenLayout());
    auto* screenshotNotice = notice->AddComponent<ScreenshotNotice>();
    screenshotNotice->flash =
        UiObject(*notice, "Flash", FullScreenLayout())->AddComponent<Engine::Image>(Engine::Color::White());
    Engine::SceneObject* lineBacking =
        UiObject(*notice, "LineBacking", Layout{{0.5f, 0}, {0.5f, 0}, {0, 300}, {1000, 120}, {0.5f, 0}});
    lineBacking->AddComponent<Engine::Image>(Engine::Color{0.08f, 0.09f, 0.13f, 0.92f});
    screenshotNotice->line = MakeLabel(*lineBacking, "Line", "", 34);
    screenshotNotice->lineBacking = lineBacking;

    // Shown as authored, so the screen is covered until the game manager is ready.
    ui.loading = UiObject(*panels, "Loading", FullScreenLayout());
    ui.loading->AddComponent<Engine::Image>(InterfaceColours::Backdrop);
    MakeLabel(*ui.loading, "Caption", "LOADING", 72, Centred({0, 0}, {800, 120}));

    // The in-game element (level bar) on a canvas of its own; the game does not show the
    // painted share, so its canvas stays off.
    Engine::SceneObject* ingameObject = MakeCanvas("UiIngame");
    auto* ingame = ingameObject->AddComponent<UiIngame>();
    Engine::SceneObject* bar =
        UiObject(*ingameObject, "LevelFill", Layout{{0.5f, 1}, {0.5f, 1}, {0, -260}, {600, 30}, {0.5f, 1}});
    ingame->LevelFill = bar->AddComponent<Engine::Image>(InterfaceColours::Primary);
    ingame->LevelFill->type = Engine::Image::Type::Filled;
    ingame->LevelFill->SetFillAmount(0.0f);
    ingame->FirstLevelText = MakeLabel(*ingameObject, "FirstLevelText", "", 40,
                                       Layout{{0.5f, 1}, {0.5f, 1}, {-360, -245}, {100, 60}, {0.5f, 1}});
    ingame->SecondLevelText = MakeLabel(*ingameObject, "SecondLevelText", "", 40,
                                        Layout{{0.5f, 1}, {0.5f, 1}, {360, -245}, {100, 60}, {0.5f, 1}});
    ingame->DeactivateCanvas();
    return ui;
}

} // namespace

void BuildGameScene() {
    Engine::SceneObject* seedObject = Engine::SceneObject::Create("RandomSeed");
    seedObject->AddComponent<RandomSeed>()->seed = 20240611;
    Engine::SceneObject::Create("HapticsManager")->AddComponent<Vorl::HapticsManager>();
    Engine::SceneObject::Create("AudioInitiator")->AddComponent<Vorl::AudioInitiator>();
    Engine::SceneObject::Create("SavedSoundStates")->AddComponent<SavedSoundStates>();
    // The ad adapters start once per run; these matter when the game starts in this scene.
    Engine::SceneObject::Create("QuillInitiator")->AddComponent<Vorl::QuillInitiator>();
    Engine::SceneObject::Create("ReelAdsInitiator")->AddComponent<Vorl::ReelAdsInitiator>();

    const Interface ui = BuildInterface();

    Engine::SceneObject* managerObject = Engine::SceneObject::Create("GameManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<GameManager>();
    // Enemies are dark stars with a red core (the templates), apart from the piece and the paint.
    manager->EnemyMaterial->SetColor({0.2f, 0.2f, 0.24f, 1.0f});
    // The authored order is the shipped order; the board does not choose levels by it.
    manager->LevelOrders.resize(static_cast<size_t>(GameConfig::instance()->data.maxLevel));
    std::iota(manager->LevelOrders.begin(), manager->LevelOrders.end(), 0);
    manager->levelcomplteui = ui.complete;
    manager->levelfailui = ui.failed;
    manager->touchStartUI = ui.prompt;
    manager->restartBtn = ui.restart;
    manager->loadingUI = ui.loading;
    manager->settingUI = ui.settings;
    manager->eyeOfFateText = ui.eyeOfFateText;
    manager->hapticBtn = ui.hapticSwitch;
    manager->restartLevelBtn = ui.restartLevel;
    manager->swipesText = ui.swipesText;
    manager->hapticOn = Engine::Sprite("hapticOn");
    manager->hapticOff = Engine::Sprite("hapticOff");
    Engine::SceneObject* confetti = Engine::SceneObject::Create("Confetti");
    confetti->Transform().SetParent(&managerObject->Transform(), false);
    manager->Confetti = confetti->AddComponent<Engine::ParticleSystem>(Engine::BurstKind::Confetti);
    managerObject->SetActive(true);

    Engine::SceneObject* rigObject = Engine::SceneObject::Create("CameraRig");
    auto* rig = rigObject->AddComponent<CameraController>();
    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("Main Camera");
    cameraObject->SetTag(Engine::Camera::MainCameraTag);
    cameraObject->Transform().SetParent(&rigObject->Transform(), false);
    cameraObject->Transform().SetLocalEulerAngles({CameraFraming::Tilt, 0.0f, 0.0f});
    rig->Cam = cameraObject->AddComponent<Engine::Camera>();
    rig->Cam->backgroundColor = {0.16f, 0.18f, 0.24f, 1.0f};
    rig->Speed = 5.0f;
    cameraObject->AddComponent<Engine::CameraShake>();
    cameraObject->AddComponent<CameraAspect3D>();
    // Presets for an orthographic view of the board; the game's camera is a perspective one,
    // so only the log line shows the pick.
    cameraObject->AddComponent<AspectRaito>()->filters = {
        {1080.0f, 1920.0f, 10.0f}, // 9:16
        {1080.0f, 2340.0f, 11.5f}, // 9:19.5
        {1536.0f, 2048.0f, 8.5f},  // 3:4
    };
    manager->MainCam = rig;

    Engine::SceneObject* poolObject = Engine::SceneObject::Create("ObjectPool");
    auto* pools = poolObject->AddComponent<Engine::ObjectPool>();
    pools->pools = {
        {"CellActor", "CellActor", 120, false},
        {"WallActor", "WallActor", 12, false},
        {"EnemyActor", "EnemyActor", 4, false},
    };

    Engine::SceneObject* controllerObject = Engine::SceneObject::Create("PlayerController");
    auto* controller = controllerObject->AddComponent<PlayerController>();
    // About half a millimetre in one frame: a finger's drift on a tap stays under it, and a
    // swipe of some 3 cm a second passes it.
    controller->minSwipeDistance = 3.0f;
    manager->PlayerController = controller;

    Engine::SceneObject* boardObject = Engine::SceneObject::Create("LevelManager");
    auto* board = boardObject->AddComponent<LevelManager>();
    board->leveltext = ui.levelText;
    board->LevelPercentageText = ui.levelPercentageText;
    manager->LevelManager = board;

    // After the board builder, so it sees each build in the frame it happens.
    auto* proof = Engine::SceneObject::Create("BoardProof")->AddComponent<BoardProof>();
    proof->parText = ui.parText;
    proof->startPrompt = ui.promptButton;
    proof->promptWords = ui.promptWords;
    proof->refusedPanel = ui.refused;
    proof->refusedReason = ui.refusedReason;
    // The endless run makes its next board while this one is played.
    if (BoardSession::Source() == BoardSource::Endless)
        Engine::SceneObject::Create("EndlessDirector")->AddComponent<EndlessDirector>();
}

} // namespace Scenes
