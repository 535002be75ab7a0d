// The toolkit's two device services behind one face: the system share sheet for a line of
// text, and the device vibrator. Vorl::Native is what callers use; it forwards to the
// implementation of the platform the app is built for. The game's own touch feedback goes
// through Vorl::HapticsManager instead.
#pragma once

#include <cstdint>
#include <string>

namespace Vorl {

class INative {
public:
    virtual ~INative() = default;

    // Offers shareText to the apps of the system share sheet; shareSubject is the sheet's title.
    // Returns once the sheet is up; what the user picks is not reported.
    virtual void Share(const std::string& shareText, const std::string& shareSubject) = 0;
    // Runs the vibrator for `duration` milliseconds.
    virtual void Vibrate(std::int64_t duration) = 0;
};

} // namespace Vorl
