// Logging share and vibration. See EditorNative.h.
#include "Vorl/EditorNative.h"

#include "Engine/Log.h"
#include "Vorl/String.h"

namespace Vorl {

void EditorNative::Share(const std::string& shareText, const std::string& shareSubject) {
    // One pass of format, so braces inside the texts are written as they are.
    Engine::Log::Info(String::format("Dummy share called.\n Text: {0}, Subject: {1}", shareText, shareSubject));
}

void EditorNative::Vibrate(std::int64_t duration) { Engine::Log::Info("Dummy vibrate called."); }

} // namespace Vorl
