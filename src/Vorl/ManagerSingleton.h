// Manager singleton: the first component of T created keeps the slot and its object survives
// scene loads; an object that brings a second one destroys itself, whole, at creation.
// Derived classes that add creation work call ManagerSingleton<T>::OnCreate() first; their
// own work then runs even on a copy about to be destroyed, so it must be harmless to repeat.
#pragma once

#include "Engine/Component.h"
#include "Engine/SceneObject.h"

namespace Vorl {

template <class T>
class ManagerSingleton : public Engine::Component {
public:
    static inline Engine::Ref<T> instance;

    void OnCreate() override {
        if (!instance) {
            instance = Object().template GetComponent<T>();
            Engine::DontDestroyOnLoad(&Object());
        } else if (instance.Get() != Object().template GetComponent<T>()) {
            Engine::Destroy(&Object());
        }
    }
};

} // namespace Vorl
