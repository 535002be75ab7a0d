// Share and vibration for runs without a device (the desktop window, the headless runner, the
// level editor): each request only writes a log line, so a run shows that it was made.
#pragma once

#include "Vorl/INative.h"
#include "Vorl/Scripton.h"

namespace Vorl {

class EditorNative : public Scripton<EditorNative>, public INative {
public:
    // Logs "Dummy share called.\n Text: <shareText>, Subject: <shareSubject>" (a line break,
    // then a blank before "Text").
    void Share(const std::string& shareText, const std::string& shareSubject) override;
    // Logs "Dummy vibrate called.".
    void Vibrate(std::int64_t duration) override;
};

} // namespace Vorl
