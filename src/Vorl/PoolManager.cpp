#include "Vorl/PoolManager.h"

#include "Engine/SceneObject.h"
#include "Vorl/Pool.h"
#include "Vorl/PoolEvent.h"

namespace Vorl {

void PoolManager::OnCreate() {
    ManagerSingleton::OnCreate();
    Pool::Init();
}

void PoolManager::OnStart() { baseName = Object().Name(); }

void PoolManager::StopAll() {
    // Switching a copy off takes it off the list (through its PoolEvent), so walk from the end.
    for (std::size_t at = _runningPools.size(); at-- > 0;) {
        if (at >= _runningPools.size()) continue;
        PoolEvent* event = _runningPools[at].Get();
        if (!event) {
            _runningPools.erase(_runningPools.begin() + static_cast<std::ptrdiff_t>(at));
            continue;
        }
        event->Transform().SetParent(&Transform());
        event->Object().SetActive(false);
    }
}

} // namespace Vorl
