#include "Vorl/Health.h"

#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Vorl/HealthManager.h"

namespace Vorl {

Engine::SpriteRenderer* Health::spriteRenderer() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    return _spriteRenderer.Get();
}

void Health::health(int value) {
    _health = value;
    if (Engine::SpriteRenderer* renderer = spriteRenderer()) {
        // With no full value there is no share to show; 0 keeps NaN and infinity out of the
        // shader.
        const float share = startHealth != 0 ? static_cast<float>(value) / static_cast<float>(startHealth) : 0.0f;
        // The renderer's own material: bars made from one template must not share their share.
        renderer->GetMaterial()->SetFloat(property, share);
        renderer->isVisible = value >= 1 && value < startHealth;
    } else if (!_reportedMissingRenderer) {
        _reportedMissingRenderer = true;
        Engine::Log::Error("[Health] " + Object().Name() + " has no sprite renderer to show its bar");
    }
    if (onValueChanged) onValueChanged(value);
}

void Health::LoadHealth(int fullHealth) {
    startHealth = fullHealth;
    health(fullHealth);
}

void Health::OnDisable() {
    if (HealthManager* manager = HealthManager::instance.Get()) manager->Remove(this);
}

} // namespace Vorl
