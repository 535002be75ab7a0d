// The rewarded skip's entry: it shows its target (the control bound to GameManager::SkipLevel)
// only while the player can steer and a rewarded video is ready, and hides it otherwise. It
// looks again every frame, so the entry is gone while a board loads, while the start prompt
// waits, during the win sequence, and whenever no video is ready.
#pragma once

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class SceneObject;
} // namespace Engine

class RewardBtn : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> target;
    bool _actived = false;

    bool actived() const { return _actived; }
    // Stores the value and shows or hides the target.
    void actived(bool value);

    void OnUpdate() override;
};
