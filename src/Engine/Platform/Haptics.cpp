// The installed haptics service. See Haptics.h.
#include "Engine/Platform/Haptics.h"

#include "Engine/Platform/RecordingHaptics.h"

namespace Engine {

// Turns patterns into text and holds the one haptics service in use, which Current creates on
// demand and Install replaces.
std::string ToString(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::LightImpact: return "LightImpact";
    case HapticPattern::DefaultVibration: return "DefaultVibration";
    }
    // Reached only by a value outside the named ones: 7 gives "HapticPattern(7)".
    return "HapticPattern(" + std::to_string(static_cast<int>(pattern)) + ")";
}

namespace Haptics {
namespace {

std::unique_ptr<IHaptics>& Slot() {
    static std::unique_ptr<IHaptics> service;
    return service;
}

} // namespace

IHaptics& Current() {
    std::unique_ptr<IHaptics>& service = Slot();
    // Also runs after Install(nullptr), so the dereference below never meets null.
    if (!service) service = std::make_unique<RecordingHaptics>();
    return *service;
}

void Install(std::unique_ptr<IHaptics> service) { Slot() = std::move(service); }

} // namespace Haptics
} // namespace Engine
