// Rides on every pooled copy and keeps PoolManager::runningPools in step with it: a copy that is
// switched on is listed; one switched off is taken off the list and, one frame later, tidied
// under the manager's object (keeping its local position, rotation and scale). While the
// manager's object is inactive nothing is taken off or moved.
#pragma once

#include "Engine/Component.h"

namespace Vorl {

class PoolEvent : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Vorl
