// The haptics service: the device facility behind the game's touch feedback, and the one place
// that says which implementation is in use. Headless runs and tests use a recording service
// (RecordingHaptics); the desktop app installs its controller rumble at start; a phone build
// installs its own. Game code reaches the service only through Vorl::HapticsManager, which
// initialises it while the manager lives and releases it when the manager is disabled.
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace Engine {

// What the game may ask the device for. Only these two are used; how each feels is up to the
// implementation (a short, soft tap and the device's ordinary buzz).
enum class HapticPattern {
    LightImpact,      // the tap at the end of a slide and on buttons
    DefaultVibration, // the device's plain default vibration (a win)
};

// "LightImpact" / "DefaultVibration", for log lines and test output.
std::string ToString(HapticPattern pattern);

class IHaptics {
public:
    virtual ~IHaptics() = default;

    // Readies the device. Initialize and Release come in pairs; Initialize on a ready service
    // does nothing.
    virtual void Initialize() = 0;
    // Lets go of the device; a request after this is ignored until the next Initialize.
    // Release on a service that is not ready does nothing.
    virtual void Release() = 0;
    // Plays a pattern if the service is ready and the device can; otherwise does nothing.
    // Never blocks for the length of the pattern.
    virtual void Play(HapticPattern pattern) = 0;
};

namespace Haptics {

// The installed service; a RecordingHaptics until something else is installed.
IHaptics& Current();
// Replaces the service (nullptr: back to a fresh RecordingHaptics). Install before the first
// scene is loaded: a manager that already initialised the old service does not move over to
// the new one. The old service is destroyed here, so drop any pointer kept to it.
void Install(std::unique_ptr<IHaptics> service);

} // namespace Haptics
} // namespace Engine
