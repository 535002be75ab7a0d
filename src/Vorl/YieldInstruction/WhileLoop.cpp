/*
 * Advances a timed wait one poll at a time; with duration 1 and frames of 0.25 s the action sees
 * 0, 0.25, 0.5 and 0.75.
 */
#include "Vorl/YieldInstruction/WhileLoop.h"

#include <algorithm>
#include <limits>

#include "Engine/Time.h"

namespace Vorl::YieldInstruction {

bool WhileLoop::KeepWaiting() {
    if (action) action(t);
    t += Engine::Time::deltaTime / std::clamp(duration, 0.001f, std::numeric_limits<float>::max());
    return t < 1.0f;
}

} // namespace Vorl::YieldInstruction
