// Starts a routine on an owner component's runner.
#pragma once

#include "Engine/Component.h"

namespace Vorl {

struct Corountine {
    static Engine::RoutineHandle Invoke(Engine::Routine enumerator, Engine::Component* behaviour) {
        return behaviour ? behaviour->StartRoutine(std::move(enumerator)) : Engine::RoutineHandle{};
    }
};

} // namespace Vorl
