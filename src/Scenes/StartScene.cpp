// The "Start" scene, as an engine editor would author it. The loader's object is a root, since
// it survives the scene change; the popup is a canvas of this scene and goes with it.
#include "Scenes/StartScene.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Flow/BoardSession.h"
#include "Scenes/InterfaceParts.h"
#include "Shell/Loader.h"
#include "Shell/PolicySettings.h"
#include "Shell/SavedSoundStates.h"
#include "Vorl/AudioInitiator.h"
#include "Vorl/HapticsManager.h"
#include "Vorl/QuillInitiator.h"
#include "Vorl/ReelAdsInitiator.h"

namespace Scenes {

void BuildStartScene() {
    Engine::SceneObject::Create("AudioInitiator")->AddComponent<Vorl::AudioInitiator>();
    Engine::SceneObject::Create("SavedSoundStates")->AddComponent<SavedSoundStates>();
    Engine::SceneObject::Create("QuillInitiator")->AddComponent<Vorl::QuillInitiator>();
    Engine::SceneObject::Create("ReelAdsInitiator")->AddComponent<Vorl::ReelAdsInitiator>();
    Engine::SceneObject::Create("HapticsManager")->AddComponent<Vorl::HapticsManager>();

    Engine::SceneObject* splash = MakeCanvas("Splash");
    UiObject(*splash, "Background", FullScreenLayout())
        ->AddComponent<Engine::Image>(Engine::Color{0.16f, 0.18f, 0.24f, 1.0f});
    MakeLabel(*splash, "Title", "SLIDEPAINT", 120, Centred({0, 200}, {1000, 200}));
    MakeLabel(*splash, "Hint", "LOADING", 48, Centred({0, -700}, {800, 100}));

    // The policy popup: shown only when a scene element asks the loader to validate the policy.
    Engine::SceneObject* popup = MakeCanvas("PolicyPopup", 10);
    UiObject(*popup, "Shade", FullScreenLayout())->AddComponent<Engine::Image>(Engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    Engine::SceneObject* panel = UiObject(*popup, "Panel", Centred({0, 0}, {900, 900}));
    panel->AddComponent<Engine::Image>(Engine::Color{0.97f, 0.97f, 0.98f, 1.0f});
    Engine::Text* message = MakeLabel(*panel, "Message", "To play, please read and accept our privacy policy.", 48,
                                      Centred({0, 220}, {780, 300}));
    message->color = {0.15f, 0.16f, 0.2f, 1.0f};
    Engine::Button* policy =
        MakeButton(*panel, "PolicyButton", "PRIVACY POLICY", Centred({0, -60}, {640, 140}), {0.3f, 0.45f, 0.8f, 1.0f});
    Engine::Button* accept =
        MakeButton(*panel, "AcceptButton", "ACCEPT", Centred({0, -280}, {640, 140}), {0.2f, 0.7f, 0.45f, 1.0f});
    popup->SetActive(false);
    MakeEventSystem();

    Engine::SceneObject* loaderObject = Engine::SceneObject::Create("Loader");
    auto* loader = loaderObject->AddComponent<Loader>();
    loader->policyPopup = popup;
    loader->policyBtn = policy;
    loader->acceptPolicyBtn = accept;
    loader->policyUrl = PolicySettings::instance()->policyUrl;
    loader->delay = 2.0f;
    // A level link opened with the game goes straight to its board; the menu is one tap away.
    loader->sceneToLoad = BoardSession::IsCampaign() ? MenuSceneName : "Game";
}

} // namespace Scenes
