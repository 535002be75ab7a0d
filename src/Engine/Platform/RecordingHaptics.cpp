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
    if (!_ready) {
        ++_ignoredCount;
        return;
    }
    // Room for all that is kept, taken at the first play, so that playing allocates nothing
    // later; dropping the older half at once keeps each play cheap on average.
    if (_played.capacity() < KeptPatterns) _played.reserve(KeptPatterns);
    if (_played.size() >= KeptPatterns)
        _played.erase(_played.begin(), _played.begin() + static_cast<std::ptrdiff_t>(KeptPatterns / 2));
    _played.push_back(pattern);
    ++_playedCount;
}

void RecordingHaptics::ClearPlayed() {
    _played.clear();
    _playedCount = 0;
    _ignoredCount = 0;
}

} // namespace Engine
