// Base of the components that start an ad adapter: a manager singleton (the first one survives
// scene loads, later copies destroy their object at creation) that calls Init() when it starts,
// before its first frame. Place one of each initiator in the first scene; copies in later
// scenes are harmless, since an adapter starts once per run.
#pragma once

#include "Vorl/ManagerSingleton.h"

namespace Vorl {

template <class T>
class AdsInitiator : public ManagerSingleton<T> {
public:
    virtual void Init() = 0;
    void OnStart() override { Init(); }
};

} // namespace Vorl
