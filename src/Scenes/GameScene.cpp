// The "Game" scene, as an engine editor would author it. Creation order matters: the seed and
// the game manager come first (templates look up its shared materials), the pools fill before
// the steering controller makes the piece, and LevelManager builds the first board on its
// first frame, after every object here exists.
#include "Scenes/GameScene.h"

#include "Board/LevelManager.h"
#include "Board/PlayerController.h"
#include "Engine/ObjectPool.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/GraphicRaycaster.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Flow/CameraController.h"
#include "Flow/GameManager.h"
#include "Flow/RandomSeed.h"
#include "Vorl/HapticsManager.h"

namespace Scenes {
namespace {

// The camera looks up at the board from below and in front; level camera records are
// authored for this tilt.
constexpr float CameraTilt = -18.5f;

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

Engine::Text* Label(Engine::SceneObject& parent, const char* name, std::string text, int size,
                    const Layout& layout = FullScreen()) {
    return UiObject(parent, name, layout)->AddComponent<Engine::Text>(std::move(text), size);
}

// A button of `size` reference units with a caption.
Engine::Button* MakeButton(Engine::SceneObject& parent, const char* name, const char* caption,
                           const Layout& layout, Engine::Color colour) {
    Engine::SceneObject* object = UiObject(parent, name, layout);
    object->AddComponent<Engine::Image>(colour);
    Label(*object, "Caption", caption, 56);
    return object->AddComponent<Engine::Button>();
}

} // namespace

void BuildGameScene() {
    Engine::SceneObject* seedObject = Engine::SceneObject::Create("RandomSeed");
    seedObject->AddComponent<RandomSeed>()->seed = 20240611;

    Engine::SceneObject::Create("HapticsManager")->AddComponent<Vorl::HapticsManager>();

    Engine::SceneObject* managerObject = Engine::SceneObject::Create("GameManager");
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->EnemyMaterial->SetColor({0.93f, 0.27f, 0.32f, 1.0f});
    manager->LevelOrders = {0, 1, 2, 3, 4, 5};
    Engine::SceneObject* confetti = Engine::SceneObject::Create("Confetti");
    confetti->Transform().SetParent(&managerObject->Transform(), false);
    manager->Confetti = confetti->AddComponent<Engine::ParticleSystem>(Engine::BurstKind::Confetti);

    Engine::SceneObject* rigObject = Engine::SceneObject::Create("CameraRig");
    auto* rig = rigObject->AddComponent<CameraController>();
    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("Main Camera");
    cameraObject->SetTag(Engine::Camera::MainCameraTag);
    cameraObject->Transform().SetParent(&rigObject->Transform(), false);
    cameraObject->Transform().SetLocalEulerAngles({CameraTilt, 0.0f, 0.0f});
    rig->Cam = cameraObject->AddComponent<Engine::Camera>();
    rig->Cam->backgroundColor = {0.16f, 0.18f, 0.24f, 1.0f};
    rig->Speed = 5.0f;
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
    manager->LevelManager = board;

    // Interface.
    Engine::SceneObject* canvasObject = Engine::SceneObject::Create("GameUI");
    canvasObject->AddComponent<Engine::RectTransform>()->Stretch();
    canvasObject->AddComponent<Engine::Canvas>();
    canvasObject->AddComponent<Engine::GraphicRaycaster>();
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

    board->leveltext = Label(*canvasObject, "LevelText", "LEVEL 1", 72,
                             Layout{{0.5f, 1}, {0.5f, 1}, {0, -120}, {700, 120}, {0.5f, 1}});
    board->LevelPercentageText = Label(*canvasObject, "LevelPercentageText", "", 40,
                                       Layout{{0.5f, 1}, {0.5f, 1}, {0, -240}, {400, 60}, {0.5f, 1}});

    // The start prompt covers the screen: any tap starts the attempt.
    Engine::SceneObject* prompt = UiObject(*canvasObject, "TouchToStart", FullScreen());
    prompt->AddComponent<Engine::Image>(Engine::Color{0, 0, 0, 0});
    Label(*prompt, "Hint", "TAP TO START", 64, Layout{{0.5f, 0}, {0.5f, 0}, {0, 260}, {900, 120}, {0.5f, 0}});
    prompt->AddComponent<Engine::Button>()->Bind("StartGame", [] {
        if (GameManager* gm = GameManager::Instance()) gm->StartGame();
    });
    prompt->SetActive(false);
    manager->touchStartUI = prompt;

    Engine::Button* restart = MakeButton(*canvasObject, "RestartButton", "RESTART",
                                         Layout{{1, 1}, {1, 1}, {-40, -40}, {300, 120}, {1, 1}},
                                         {0.25f, 0.28f, 0.36f, 0.9f});
    restart->Bind("restrtbutton", [] {
        if (GameManager* gm = GameManager::Instance()) gm->restrtbutton();
    });
    restart->Object().SetActive(false);
    manager->restartBtn = &restart->Object();

    Engine::SceneObject* complete = UiObject(*canvasObject, "LevelComplete", FullScreen());
    complete->AddComponent<Engine::Image>(Engine::Color{0.05f, 0.06f, 0.09f, 0.7f});
    Label(*complete, "Title", "LEVEL COMPLETE", 96,
          Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {1000, 160}});
    MakeButton(*complete, "NextButton", "NEXT", Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {480, 160}},
               {0.2f, 0.7f, 0.45f, 1.0f});
    complete->SetActive(false);
    manager->levelcomplteui = complete;

    Engine::SceneObject* failed = UiObject(*canvasObject, "LevelFailed", FullScreen());
    failed->AddComponent<Engine::Image>(Engine::Color{0.05f, 0.06f, 0.09f, 0.7f});
    Label(*failed, "Title", "TRY AGAIN", 96, Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {1000, 160}});
    failed->SetActive(false);
    manager->levelfailui = failed;

    Engine::SceneObject* settings = UiObject(*canvasObject, "Settings", FullScreen());
    settings->AddComponent<Engine::Image>(Engine::Color{0.05f, 0.06f, 0.09f, 0.85f});
    Label(*settings, "Title", "SETTINGS", 96, Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {1000, 160}});
    settings->SetActive(false);
    manager->settingUI = settings;

    Engine::SceneObject* loading = UiObject(*canvasObject, "Loading", FullScreen());
    loading->AddComponent<Engine::Image>(Engine::Color{0.05f, 0.06f, 0.09f, 1.0f});
    loading->SetActive(false);
    manager->loadingUI = loading;

    manager->eyeOfFateText = Label(*canvasObject, "EyeOfFateText", "0", 40,
                                   Layout{{0, 1}, {0, 1}, {40, -40}, {200, 80}, {0, 1}});
}

} // namespace Scenes
