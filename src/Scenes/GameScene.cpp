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
// Interface layout, in reference units (1080 x 1920), all in the strip above the board (the
// level cameras keep the board below 0.87 of the screen and above the banners): the win counter
// and the menu button top left, the skip-level entry and the level label top centre, the restart
// and settings buttons top right; the panels cover the screen.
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
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Flow/AspectRaito.h"
#include "Flow/BGFiller.h"
#include "Flow/CameraAspect3D.h"
#include "Flow/CameraController.h"
#include "Flow/GameManager.h"
#include "Flow/RandomSeed.h"
#include "Flow/RewardBtn.h"
#include "Flow/UiIngame.h"
#include "Flow/UiManager.h"
#include "Vorl/HapticsManager.h"
#include "Vorl/QuillInitiator.h"
#include "Vorl/ReelAdsInitiator.h"
#include "Vorl/UI/Button.h"

namespace Scenes {
namespace {

// Where an interface object sits in its parent (see Engine/UI/RectTransform.h).
struct Layout {
    Engine::Vector2 anchorMin, anchorMax, position, size;
    Engine::Vector2 pivot{0.5f, 0.5f};
};

Engine::SceneObject* UiObject(Engine::SceneObject& parent, const char* name, const Layout& layout) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    object->Transform().SetParent(&parent.Transform(), false);
    object->AddComponent<Engine::RectTransform>(layout.anchorMin, layout.anchorMax, layout.position, layout.size,
                                                layout.pivot);
    return object;
}

Layout FullScreen() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }
Layout Centred(Engine::Vector2 position, Engine::Vector2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }

Engine::Text* Label(Engine::SceneObject& parent, const char* name, std::string text, int size,
                    const Layout& layout = FullScreen()) {
    return UiObject(parent, name, layout)->AddComponent<Engine::Text>(std::move(text), size);
}

// A button of the given type with a coloured face and a caption.
template <class ButtonType = Engine::Button>
ButtonType* MakeButton(Engine::SceneObject& parent, const char* name, const char* caption, const Layout& layout,
                       Engine::Color colour, int captionSize = 56) {
    Engine::SceneObject* object = UiObject(parent, name, layout);
    object->AddComponent<Engine::Image>(colour);
    if (caption) Label(*object, "Caption", caption, captionSize);
    return object->AddComponent<ButtonType>();
}

// A full-screen panel with a dimmed backdrop and a title.
Engine::SceneObject* Panel(Engine::SceneObject& parent, const char* name, const char* title, float alpha) {
    Engine::SceneObject* panel = UiObject(parent, name, FullScreen());
    panel->AddComponent<Engine::Image>(Engine::Color{0.05f, 0.06f, 0.09f, alpha});
    Label(*panel, "Title", title, 96, Centred({0, 400}, {1000, 160}));
    return panel;
}

// Scene handlers reach the manager when pressed: the buttons exist before it does.
template <void (GameManager::*Handler)()>
void BindToManager(Engine::Button& button, const char* name) {
    button.Bind(name, [] {
        if (GameManager* gm = GameManager::Instance()) (gm->*Handler)();
    });
}

const Engine::Color ButtonGrey{0.25f, 0.28f, 0.36f, 0.9f};
const Engine::Color ButtonGreen{0.2f, 0.7f, 0.45f, 1.0f};

// The game manager's interface, ready to be handed to it.
struct Interface {
    Engine::Text* levelText = nullptr;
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

Interface BuildInterface() {
    Interface ui;
    Engine::SceneObject* canvasObject = Engine::SceneObject::Create("GameUI");
    canvasObject->AddComponent<Engine::RectTransform>()->Stretch();
    canvasObject->AddComponent<Engine::Canvas>();
    canvasObject->AddComponent<Engine::GraphicRaycaster>();
    canvasObject->AddComponent<UiManager>();
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

    ui.levelText = Label(*canvasObject, "LevelText", "LEVEL 1", 72,
                         Layout{{0.5f, 1}, {0.5f, 1}, {0, -120}, {700, 120}, {0.5f, 1}});
    ui.levelPercentageText = Label(*canvasObject, "LevelPercentageText", "", 40,
                                   Layout{{0.5f, 1}, {0.5f, 1}, {0, -240}, {400, 60}, {0.5f, 1}});
    ui.eyeOfFateText =
        Label(*canvasObject, "EyeOfFateText", "0", 40, Layout{{0, 1}, {0, 1}, {40, -40}, {200, 80}, {0, 1}});

    // The start prompt covers the screen: any tap starts the attempt (the controls created
    // after it lie above it and take their own taps).
    ui.prompt = UiObject(*canvasObject, "TouchToStart", FullScreen());
    ui.prompt->AddComponent<Engine::Image>(Engine::Color{0, 0, 0, 0});
    Label(*ui.prompt, "Hint", "TAP TO START", 64, Layout{{0.5f, 0}, {0.5f, 0}, {0, 360}, {900, 120}, {0.5f, 0}});
    Engine::Button* prompt = ui.prompt->AddComponent<Engine::Button>();
    BindToManager<&GameManager::StartGame>(*prompt, "StartGame");
    // The bottom banner the menu's play button showed goes once play begins.
    BindToManager<&GameManager::HideBannerAds>(*prompt, "HideBannerAds");
    ui.prompt->SetActive(false);

    Engine::Button* restart = MakeButton(*canvasObject, "RestartButton", "RESTART",
                                         Layout{{1, 1}, {1, 1}, {-40, -40}, {300, 120}, {1, 1}}, ButtonGrey);
    BindToManager<&GameManager::restrtbutton>(*restart, "restrtbutton");
    restart->Object().SetActive(false);
    ui.restart = &restart->Object();

    Engine::Button* openSettings = MakeButton(*canvasObject, "SettingsButton", "SETTINGS",
                                              Layout{{1, 1}, {1, 1}, {-40, -176}, {300, 76}, {1, 1}}, ButtonGrey, 44);
    BindToManager<&GameManager::OpenSetting>(*openSettings, "OpenSetting");

    // The rewarded skip: its entry shows only while a video is ready and the player can steer.
    Engine::SceneObject* skipHolder =
        UiObject(*canvasObject, "RewardBtn", Layout{{0.5f, 1}, {0.5f, 1}, {0, -24}, {380, 88}, {0.5f, 1}});
    auto* reward = skipHolder->AddComponent<RewardBtn>();
    Engine::SceneObject* skip = UiObject(*skipHolder, "SkipLevel", FullScreen());
    Engine::SceneObject* shadow = UiObject(*skip, "Shadow", Centred({0, -8}, {380, 88}));
    shadow->AddComponent<Engine::Image>(Engine::Color{0.0f, 0.0f, 0.0f, 0.35f});
    Engine::Button* skipButton =
        MakeButton<Vorl::UI::Button>(*skip, "SkipButton", "SKIP LEVEL", FullScreen(), {0.95f, 0.7f, 0.2f, 1.0f}, 48);
    BindToManager<&GameManager::SkipLevel>(*skipButton, "SkipLevel");
    auto* filler = shadow->AddComponent<BGFiller>();
    filler->reference = skipButton->GetComponent<Engine::RectTransform>(); // the shadow stays the button's size
    skip->SetActive(false);
    reward->target = skip;

    ui.complete = Panel(*canvasObject, "LevelComplete", "LEVEL COMPLETE", 0.7f);
    BindToManager<&GameManager::nextbutton>(
        *MakeButton(*ui.complete, "NextButton", "NEXT", Centred({0, -150}, {480, 160}), ButtonGreen), "nextbutton");
    BindToManager<&GameManager::TakeScreenshot>(
        *MakeButton(*ui.complete, "ScreenshotButton", "SCREENSHOT", Centred({0, -360}, {480, 130}), ButtonGrey),
        "TakeScreenshot");
    ui.complete->SetActive(false);

    ui.failed = Panel(*canvasObject, "LevelFailed", "TRY AGAIN", 0.7f);
    ui.restartLevel =
        MakeButton(*ui.failed, "RestartLevelButton", "RESTART", Centred({0, -150}, {480, 160}), ButtonGreen);
    BindToManager<&GameManager::restrtbutton>(*ui.restartLevel, "restrtbutton");
    ui.failed->SetActive(false);

    ui.settings = Panel(*canvasObject, "Settings", "SETTINGS", 0.85f);
    Label(*ui.settings, "HapticLabel", "HAPTICS", 56, Centred({0, 190}, {600, 90}));
    // Its click handler and picture come from the game manager (ToggleHaptic, LoadHaptic).
    ui.hapticSwitch = MakeButton<Vorl::UI::Button>(*ui.settings, "HapticButton", nullptr, Centred({0, 50}, {256, 128}),
                                                   Engine::Color::White());
    BindToManager<&GameManager::CloseSetting>(
        *MakeButton(*ui.settings, "CloseButton", "CLOSE", Centred({0, -300}, {480, 140}), ButtonGrey), "CloseSetting");
    ui.settings->SetActive(false);

    // Shown as authored, so the screen is covered until the game manager is ready.
    ui.loading = UiObject(*canvasObject, "Loading", FullScreen());
    ui.loading->AddComponent<Engine::Image>(Engine::Color{0.05f, 0.06f, 0.09f, 1.0f});
    Label(*ui.loading, "Caption", "LOADING", 72, Centred({0, 0}, {800, 120}));

    // The in-game element (level bar) on a canvas of its own; the game does not show the
    // painted share, so its canvas stays off.
    Engine::SceneObject* ingameObject = Engine::SceneObject::Create("UiIngame");
    ingameObject->AddComponent<Engine::RectTransform>()->Stretch();
    ingameObject->AddComponent<Engine::Canvas>();
    ingameObject->AddComponent<Engine::GraphicRaycaster>();
    auto* ingame = ingameObject->AddComponent<UiIngame>();
    Engine::SceneObject* bar =
        UiObject(*ingameObject, "LevelFill", Layout{{0.5f, 1}, {0.5f, 1}, {0, -260}, {600, 30}, {0.5f, 1}});
    ingame->LevelFill = bar->AddComponent<Engine::Image>(ButtonGreen);
    ingame->LevelFill->type = Engine::Image::Type::Filled;
    ingame->LevelFill->SetFillAmount(0.0f);
    ingame->FirstLevelText = Label(*ingameObject, "FirstLevelText", "", 40,
                                   Layout{{0.5f, 1}, {0.5f, 1}, {-360, -245}, {100, 60}, {0.5f, 1}});
    ingame->SecondLevelText = Label(*ingameObject, "SecondLevelText", "", 40,
                                    Layout{{0.5f, 1}, {0.5f, 1}, {360, -245}, {100, 60}, {0.5f, 1}});
    ingame->DeactivateCanvas();
    return ui;
}

} // namespace

void BuildGameScene() {
    Engine::SceneObject* seedObject = Engine::SceneObject::Create("RandomSeed");
    seedObject->AddComponent<RandomSeed>()->seed = 20240611;
    Engine::SceneObject::Create("HapticsManager")->AddComponent<Vorl::HapticsManager>();
    // The ad adapters start once per run; these matter when the game starts in this scene.
    Engine::SceneObject::Create("QuillInitiator")->AddComponent<Vorl::QuillInitiator>();
    Engine::SceneObject::Create("ReelAdsInitiator")->AddComponent<Vorl::ReelAdsInitiator>();

    const Interface ui = BuildInterface();

    Engine::SceneObject* managerObject = Engine::SceneObject::Create("GameManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->EnemyMaterial->SetColor({0.93f, 0.27f, 0.32f, 1.0f});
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
    controller->minSwipeDistance = 2.0f;
    manager->PlayerController = controller;

    Engine::SceneObject* boardObject = Engine::SceneObject::Create("LevelManager");
    auto* board = boardObject->AddComponent<LevelManager>();
    board->leveltext = ui.levelText;
    board->LevelPercentageText = ui.levelPercentageText;
    manager->LevelManager = board;
}

} // namespace Scenes
