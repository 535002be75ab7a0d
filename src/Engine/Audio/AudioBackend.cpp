/*
 * Holds the one installed mixer, made on first use as a NullMixer, and swaps it on request.
 */
#include "Engine/Audio/AudioBackend.h"

#include <utility>

#include "Engine/Audio/NullMixer.h"

namespace Engine {
namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullMixer>();
    return backend;
}
} // namespace

AudioBackend& AudioBackend::Current() { return *Installed(); }

std::unique_ptr<AudioBackend> AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullMixer>();
    // Empties the cache while the clips' own backend still exists.
    AudioClip::ClearCache();
    return std::exchange(Installed(), std::move(backend));
}

} // namespace Engine
