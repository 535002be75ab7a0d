// The haptics service of headless runs and tests: it plays nothing and remembers what it was
// asked for, so a test (or the runner) can read the feedback the game gave. It behaves like a
// device in one respect that matters to callers: requests while it is not initialised are
// not played, only counted as ignored.
#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Platform/Haptics.h"

namespace Engine {

class RecordingHaptics final : public IHaptics {
public:
    void Initialize() override;
    void Release() override;
    void Play(HapticPattern pattern) override;

    bool IsReady() const { return _ready; }
    // Initialize calls that readied the service, and Release calls that let it go.
    int InitializeCount() const { return _initializeCount; }
    int ReleaseCount() const { return _releaseCount; }
    // A headless run may go on for hours: only the latest patterns are remembered, between
    // KeptPatterns / 2 and KeptPatterns of them once that many have played.
    static constexpr size_t KeptPatterns = 4096;
    // The patterns played while ready, in order (the latest ones, see KeptPatterns).
    const std::vector<HapticPattern>& Played() const { return _played; }
    // Every pattern played while ready since the last ClearPlayed, remembered or not.
    long long PlayedCount() const { return _playedCount; }
    // Requests that arrived while the service was not ready.
    int IgnoredCount() const { return _ignoredCount; }
    // Forgets what was played and ignored; readiness and the counts of pairs stay.
    void ClearPlayed();

private:
    bool _ready = false;
    int _initializeCount = 0;
    int _releaseCount = 0;
    int _ignoredCount = 0;
    long long _playedCount = 0;
    std::vector<HapticPattern> _played;
};

} // namespace Engine
