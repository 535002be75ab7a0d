// Switches its own object off, or destroys it, a set time of real seconds after each time the
// component becomes enabled (its first activation included).
#pragma once

#include "Engine/Component.h"

namespace Vorl {

class Scheduler : public Engine::Component {
public:
    enum class Event { Deactive = 0, Destroy = 1 };
    struct Data {
        float time = 0.0f;
        Scheduler::Event Event = Scheduler::Event::Deactive;
        template <class V>
        void Fields(V& v) {
            v("time", time);
            v("Event", Event);
        }
    };

    Data scheduler;

    void OnEnable() override;

private:
    void Act();
};

} // namespace Vorl
