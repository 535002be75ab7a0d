#include "Engine/Rendering/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void RenderScale::Reset(float deviceRatio) {
    const float ratio = deviceRatio > 0.0f ? deviceRatio : 1.0f;
    _top = std::min(ratio, _settings.cap);
    _scale = _top;
    _recent.fill(false);
    _recentCount = _recentAt = _missesInWindow = 0;
    _calm = 0;
    _calmNeeded = _settings.calmToRaise;
    _sinceRaise = -1;
}

bool RenderScale::AddFrame(double seconds) {
    if (!(seconds >= 0.0) || seconds > _settings.ignored) return false;
    const bool missed = seconds > _settings.missed;
    const int window = std::clamp(_settings.window, 1, static_cast<int>(_recent.size()));
    if (_recentCount == window) _missesInWindow -= _recent[static_cast<size_t>(_recentAt)] ? 1 : 0;
    else
        ++_recentCount;
    _recent[static_cast<size_t>(_recentAt)] = missed;
    _recentAt = (_recentAt + 1) % window;
    _missesInWindow += missed ? 1 : 0;
    if (_sinceRaise >= 0) ++_sinceRaise;

    if (missed) {
        _calm = 0;
        if (_missesInWindow >= _settings.missesToLower) return StepDown();
        return false;
    }
    if (++_calm >= _calmNeeded) return StepUp();
    return false;
}

bool RenderScale::StepDown() {
    // The frames that missed are forgotten: the next judgement is of frames at the new scale.
    _recent.fill(false);
    _recentCount = _recentAt = _missesInWindow = 0;
    _calm = 0;
    // A step up that misses frames soon after is tried again only after twice the wait.
    if (_sinceRaise >= 0 && _sinceRaise <= _settings.calmToRaise)
        _calmNeeded = std::min(_calmNeeded * 2, _settings.longestCalm);
    _sinceRaise = -1;
    const float lower = std::max(_settings.floor, _scale * _settings.step);
    if (lower >= _scale) return false;
    _scale = lower;
    return true;
}

bool RenderScale::StepUp() {
    _calm = 0;
    if (_scale >= _top) return false;
    _scale = std::min(_top, _scale / _settings.step);
    // Within a rounding of the top is the top.
    if (std::fabs(_scale - _top) < 0.01f) _scale = _top;
    _sinceRaise = 0;
    return true;
}

} // namespace Engine
