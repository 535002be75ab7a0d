// Keeps a background the size of another rectangle: on its first frame it takes its own
// rectangle, then every frame gives it the laid-out size of `reference` (its own anchors and
// position stay). Put it on the background; point `reference` at what it backs.
#pragma once

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class RectTransform;
} // namespace Engine

class BGFiller : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> reference;
    Engine::Ref<Engine::RectTransform> self;

    void OnStart() override;
    void OnUpdate() override;
};
