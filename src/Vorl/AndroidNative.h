// Share and vibration on Android, through the engine's bridge to framework objects
// (Engine::IAndroidBridge, installed by the Android build):
// - Share: an ACTION_SEND intent of type text/plain carrying the text as EXTRA_TEXT, wrapped
//   in a chooser titled with the subject, started from the activity in front. No subject
//   extra, no attachment.
// - Vibrate: the activity's "vibrator" system service, asked to vibrate for the duration
//   (a Java long, milliseconds).
// Holds no state; every handle it gets from the bridge is given back before it returns. When
// there is no bridge, no activity in front, no chooser or no vibrator service, the request is
// dropped with one warning line.
#pragma once

#include "Vorl/INative.h"
#include "Vorl/Scripton.h"

namespace Vorl {

class AndroidNative : public Scripton<AndroidNative>, public INative {
public:
    void Share(const std::string& shareText, const std::string& shareSubject) override;
    void Vibrate(std::int64_t duration) override;
};

} // namespace Vorl
