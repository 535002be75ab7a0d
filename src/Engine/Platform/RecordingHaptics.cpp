// The recording haptics service. See RecordingHaptics.h.
#include "Engine/Platform/RecordingHaptics.h"

namespace Engine {

void RecordingHaptics::Initialize() {
    if (_ready) return;
    _ready = true;
    ++_initializeCount;
}

void RecordingHaptics::Release() {
    if (!_ready) return;
    _ready = false;
    ++_releaseCount;
}

void RecordingHaptics::Play(HapticPattern pattern) {
    if (_ready) _played.push_back(pattern);
    else
        ++_ignoredCount;
}

void RecordingHaptics::ClearPlayed() {
    _played.clear();
    _ignoredCount = 0;
}

} // namespace Engine
