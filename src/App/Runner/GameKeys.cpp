#include "App/Runner/GameKeys.h"

#include "Board/PlayerController.h"
#include "Engine/Application.h"
#include "Engine/Input.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Flow/GameManager.h"

namespace App {

Engine::Vector2 GameKeys::KeySwipe() {
    using Engine::Input;
    using Engine::KeyCode;
    // The first key of the list that went down wins; two at once are not a diagonal.
    if (Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::A)) return {-SwipeLength, 0.0f};
    if (Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::D)) return {SwipeLength, 0.0f};
    if (Input::GetKeyDown(KeyCode::Up) || Input::GetKeyDown(KeyCode::W)) return {0.0f, SwipeLength};
    if (Input::GetKeyDown(KeyCode::Down) || Input::GetKeyDown(KeyCode::S)) return {0.0f, -SwipeLength};
    return Engine::Vector2(0.0f);
}

bool GameKeys::Steer(Engine::Vector2 swipe) {
    PlayerController* controller = PlayerController::instance.Get();
    const GameManager* manager = GameManager::Instance();
    // The gate a finger passes in PlayerController::OnUpdate and TouchMove: nothing steers
    // while a panel or an advertisement stands in front of the game.
    if (!controller || !manager || !manager->IsGameStarted || controller->IsInputDisabled || controller->isMoving ||
        !(Engine::Time::timeScale > 0.0f) || Engine::Canvas::IsGameInputBlocked())
        return false;
    controller->TryMove(swipe);
    return true;
}

bool GameKeys::CloseSettings() {
    // The panel's own close control when it has one, so its handler's feedback runs too.
    if (Engine::Button::PressBound("CloseSetting")) return true;
    GameManager* manager = GameManager::Instance();
    if (!manager || !manager->settingUI || !manager->settingUI->ActiveInHierarchy()) return false;
    manager->settingUI->SetActive(false);
    return true;
}

void GameKeys::OnUpdate() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        if (!CloseSettings()) Engine::Application::Quit();
        return;
    }
    const Engine::Vector2 swipe = KeySwipe();
    if (swipe != Engine::Vector2(0.0f)) Steer(swipe);
}

void GameKeys::Install() {
    Engine::SceneObject* object = Engine::SceneObject::Create("GameKeys");
    object->AddComponent<GameKeys>();
    Engine::DontDestroyOnLoad(object);
}

} // namespace App
