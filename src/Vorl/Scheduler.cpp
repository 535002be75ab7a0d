/*
 * Each enable schedules one Act, which reads the chosen event only when it runs, so a change made
 * meanwhile counts.
 */
#include "Vorl/Scheduler.h"

#include "Engine/SceneObject.h"
#include "Vorl/Delegate.h"

namespace Vorl {

void Scheduler::OnEnable() {
    Delegate::Schedule(this, scheduler.time, [this] { Act(); });
}

void Scheduler::Act() {
    switch (scheduler.Event) {
    case Scheduler::Event::Deactive: Object().SetActive(false); break;
    case Scheduler::Event::Destroy: Engine::Destroy(&Object()); break;
    }
}

} // namespace Vorl
