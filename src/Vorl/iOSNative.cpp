// Placeholder share and vibration for iOS. See iOSNative.h.
#include "Vorl/iOSNative.h"

#include "Engine/Log.h"

namespace Vorl {

void iOSNative::Share(const std::string& shareText, const std::string& shareSubject) { Engine::Log::Info("IOS SHARE"); }

void iOSNative::Vibrate(std::int64_t duration) {}

} // namespace Vorl
