#include "Vorl/PoolEvent.h"

#include <algorithm>

#include "Engine/SceneObject.h"
#include "Vorl/Delegate.h"
#include "Vorl/PoolManager.h"

namespace Vorl {

void PoolEvent::OnEnable() {
    PoolManager* manager = PoolManager::instance.Get();
    if (!manager) return; // pools started without a manager are simply not tracked
    auto& running = manager->runningPools();
    if (std::find(running.begin(), running.end(), this) == running.end()) running.emplace_back(this);
}

void PoolEvent::OnDisable() {
    PoolManager* manager = PoolManager::instance.Get();
    if (!manager || !manager->Object().ActiveInHierarchy() || manager->Object().IsBeingDestroyed()) return;
    auto& running = manager->runningPools();
    const auto listed = std::find(running.begin(), running.end(), this);
    if (listed == running.end()) return;
    running.erase(listed);
    // Deferred: this runs inside the switch-off. The copy may have been destroyed or borrowed
    // again by then; a borrowed copy stays where its borrower put it.
    Engine::Ref<PoolEvent> self(this);
    Engine::Ref<PoolManager> owner(manager);
    Delegate::Schedule(manager, 0.0f, [self, owner] {
        PoolEvent* event = self.Get();
        PoolManager* keeper = owner.Get();
        if (!event || !keeper || event->Object().ActiveSelf()) return;
        event->Transform().SetParent(&keeper->Transform(), false);
    });
}

} // namespace Vorl
