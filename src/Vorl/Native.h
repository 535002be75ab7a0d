// The platform-neutral face of share and vibration: Native::instance()->Share(text, subject)
// and Native::instance()->Vibrate(milliseconds). It holds no state and forwards each call to
// the singleton of the platform implementation, chosen when the app is built, not at run
// time: AndroidNative on Android, iOSNative on iOS, EditorNative everywhere else (desktop,
// headless runs), which only logs.
#pragma once

#if defined(__ANDROID__)
#include "Vorl/AndroidNative.h"
#elif defined(__APPLE__)
#include <TargetConditionals.h>
#if TARGET_OS_IPHONE
#include "Vorl/iOSNative.h"
#else
#include "Vorl/EditorNative.h"
#endif
#else
#include "Vorl/EditorNative.h"
#endif

#include "Vorl/INative.h"
#include "Vorl/Scripton.h"

namespace Vorl {

class Native : public Scripton<Native>, public INative {
public:
    // The implementation this build forwards to.
#if defined(__ANDROID__)
    using Platform = AndroidNative;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    using Platform = iOSNative;
#else
    using Platform = EditorNative;
#endif

    void Share(const std::string& shareText, const std::string& shareSubject) override {
        Platform::instance()->Share(shareText, shareSubject);
    }
    void Vibrate(std::int64_t duration) override { Platform::instance()->Vibrate(duration); }
};

} // namespace Vorl
