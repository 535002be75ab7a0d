// The start scene's loader: it survives every scene change, holds the policy popup with its
// two buttons, and a moment after the start loads the scene that follows (the menu). The
// start does not ask about the policy: ValidatePolicy is there for a scene element that wants
// the popup shown to a player who has not accepted it yet. One per run; `instance` is the
// live one until Destruct.
#pragma once

#include <string>

#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Vorl/Serializable.h"

namespace Engine {
class Button;
class SceneObject;
} // namespace Engine

class Loader : public Engine::Component {
public:
    // The saved answer to the policy popup: file "(Loader+Data)" plus the device extension.
    class Data : public Vorl::Serializable<Data> {
    public:
        static constexpr const char* fullName = "Loader+Data";
        bool isPolicyAccepted = false; // set by the accept button, never cleared

        template <class V>
        void Fields(V& v) {
            v("isPolicyAccepted", isPolicyAccepted);
        }
    };

    // Handler names the popup's buttons are bound under (the runner's `press`).
    static constexpr const char* OpenPolicyHandler = "OpenPolicy";
    static constexpr const char* AcceptPolicyHandler = "AcceptPolicy";

    static inline Engine::Ref<Loader> instance;

    Engine::Ref<Engine::SceneObject> policyPopup;
    Engine::Ref<Engine::Button> policyBtn;
    Engine::Ref<Engine::Button> acceptPolicyBtn;
    std::string policyUrl;   // the policy page; the start scene takes it from PolicySettings
    float delay = 2.0f;      // seconds of real time before the next scene is loaded
    std::string sceneToLoad; // the scene after the start scene, read when it is loaded

    // Survives scene changes and becomes `instance`; a loader left from an earlier start is
    // destroyed then.
    void OnCreate() override;
    // Time scale 1, the buttons' handlers, then LoadGame. The policy answer is not read here.
    void OnStart() override;

    // The policy button opens policyUrl in the browser; the accept button saves the acceptance
    // and then calls LoadGame.
    void CreateDelegates();
    // Accepted: LoadGame. Otherwise the popup is shown and the accept button goes on from there.
    void ValidatePolicy();
    // Hides the popup and loads sceneToLoad `delay` seconds of real time from now. The loader
    // owns the delayed call and survives the load, so the call is never cut short by it.
    void LoadGame();
    // Clears `instance` and destroys the loader's object.
    void Destruct();
};
