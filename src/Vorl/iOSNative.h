// Placeholder of share and vibration for iOS builds: Share only writes "IOS SHARE" to the log
// and Vibrate does nothing, until the iOS services are wired in.
#pragma once

#include "Vorl/INative.h"
#include "Vorl/Scripton.h"

namespace Vorl {

class iOSNative : public Scripton<iOSNative>, public INative {
public:
    void Share(const std::string& shareText, const std::string& shareSubject) override;
    void Vibrate(std::int64_t duration) override;
};

} // namespace Vorl
