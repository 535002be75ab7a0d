// Scene singleton: every new component of T takes the slot at its creation, so the most
// recently created one wins. Nothing survives a scene load; after one the slot reads empty
// until the next component of T is created. Derived classes that override OnCreate call
// Singleton<T>::OnCreate() first.
#pragma once

#include "Engine/Component.h"
#include "Engine/SceneObject.h"

namespace Vorl {

template <class T>
class Singleton : public Engine::Component {
public:
    static inline Engine::Ref<T> instance;

    void OnCreate() override { instance = Object().template GetComponent<T>(); }
};

} // namespace Vorl
