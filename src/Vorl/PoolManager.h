// The persistent manager of the toolkit's pools: the first one created starts the "Pool"
// settings asset (Pool::Init) and keeps, in runningPools, the pooled copies that are switched
// on (each copy's PoolEvent keeps the list, while this object is active). Later copies of the
// manager destroy their objects.
#pragma once

#include <string>
#include <vector>

#include "Engine/Ref.h"
#include "Vorl/ManagerSingleton.h"

namespace Vorl {

class PoolEvent;

class PoolManager : public ManagerSingleton<PoolManager> {
public:
    std::string baseName; // the name of this object, taken at the start

    // The borrowed copies, in the order they were switched on.
    std::vector<Engine::Ref<PoolEvent>>& runningPools() { return _runningPools; }

    // Returns every borrowed copy, newest first: each is moved under this object (keeping its
    // world placement) and switched off.
    void StopAll();

    void OnCreate() override;
    void OnStart() override;

private:
    std::vector<Engine::Ref<PoolEvent>> _runningPools;
};

} // namespace Vorl
