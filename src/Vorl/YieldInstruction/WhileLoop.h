// A wait that reports its progress: polled once per frame (first when awaited), it calls
// `action` with the progress t, then adds the scaled frame time over `duration` (a duration
// below 0.001 s counts as 0.001 s), and ends once t reaches 1. The action sees 0 on the first
// poll and never sees 1.
#pragma once

#include <functional>

#include "Engine/Routine.h"

namespace Vorl::YieldInstruction {

class WhileLoop : public Engine::CustomWait {
public:
    WhileLoop(float duration, std::function<void(float)> action) : duration(duration), action(std::move(action)) {}

    bool KeepWaiting() override;

    float duration = 0.0f;
    std::function<void(float)> action;
    float t = 0.0f;
};

} // namespace Vorl::YieldInstruction
