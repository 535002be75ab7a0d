// The start scene's loader. See Loader.h.
#include "Shell/Loader.h"

#include "Engine/Platform/AddressOpener.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Vorl/Delegate.h"

void Loader::OnCreate() {
    Engine::DontDestroyOnLoad(&Object());
    // One loader per run: the start scene loaded again (a script, a link opened later) brings
    // a new one, and the one that served the last start has nothing left to do.
    if (Loader* previous = instance.Get(); previous && previous != this) previous->Destruct();
    instance = this;
}

void Loader::OnStart() {
    Engine::Time::timeScale = 1.0f;
    CreateDelegates();
    LoadGame();
}

void Loader::CreateDelegates() {
    Engine::Ref<Loader> self(this);
    if (policyBtn) {
        policyBtn->Bind(OpenPolicyHandler, [self] {
            if (self) Engine::OpenAddress(self->policyUrl);
        });
    }
    if (acceptPolicyBtn) {
        acceptPolicyBtn->Bind(AcceptPolicyHandler, [self] {
            Data::instance()->isPolicyAccepted = true;
            Data::SaveNow();
            if (self) self->LoadGame();
        });
    }
}

void Loader::ValidatePolicy() {
    if (Data::instance()->isPolicyAccepted) {
        LoadGame();
        return;
    }
    if (policyPopup) policyPopup->SetActive(true);
}

void Loader::LoadGame() {
    if (policyPopup) policyPopup->SetActive(false);
    // The scene is read when the call comes: a level link opened meanwhile may have changed it.
    Engine::Ref<Loader> self(this);
    Vorl::Delegate::Schedule(this, delay, [self] {
        if (self) Engine::SceneManager::LoadScene(self->sceneToLoad);
    });
}

void Loader::Destruct() {
    instance = nullptr;
    Engine::Destroy(&Object());
}
