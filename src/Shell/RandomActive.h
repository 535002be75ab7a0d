// Keeps one object of a list active, picked at random when the component starts: every other
// object of the list is deactivated. An empty list is left alone (with a warning).
#pragma once

#include <vector>

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class SceneObject;
} // namespace Engine

class RandomActive : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> randomActives; // set in the scene

    void OnStart() override;
};
