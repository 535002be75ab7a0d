// Vorl::Health: a health bar drawn by the sprite renderer on its object. It passes the share of
// health left (health ÷ startHealth) to the float `property` of that renderer's own material,
// for the bar's shader to cut the sprite, and shows the bar only while it is neither full nor
// empty. Bars are usually made by Vorl::HealthManager; a disabled bar leaves the manager's list.
#pragma once

#include <functional>
#include <string>

#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Engine/Rendering/SpriteRenderer.h"

namespace Vorl {

class Health : public Engine::Component {
public:
    // Name of the material's float that receives the share left.
    std::string property = "_Horizontal";
    // The full value.
    int startHealth = 0;
    // Told the new value after every write of health.
    std::function<void(int)> onValueChanged;

    int health() const { return _health; }
    // Stores the value, writes the share to the material (0 when startHealth is 0), shows the
    // bar exactly when 1 <= value < startHealth, then tells onValueChanged.
    void health(int value);
    // A new full value: startHealth and health both become `fullHealth` (a full bar is hidden).
    void LoadHealth(int fullHealth);

    // The sprite renderer on this object, looked up on first use (nullptr when there is none).
    Engine::SpriteRenderer* spriteRenderer();

    void OnDisable() override;

private:
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    int _health = 0;
    bool _reportedMissingRenderer = false;
};

} // namespace Vorl
