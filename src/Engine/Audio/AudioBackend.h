// The mixer behind every AudioSource. Sources describe what they want to hear as voices; a
// backend turns them into sound. One backend is installed at a time: the NullMixer (headless
// runs and tests: silent, and it records what plays) unless the desktop installs its own.
//
// Writing a backend (for example on SDL2_mixer):
// - LoadClip decodes or opens a file; keep the decoded data in clip->backendData. Short clips
//   suit mixer chunks; long looping clips (the music) suit a streamed music track, which can be
//   opened lazily in Play when the voice loops.
// - Each source has at most one voice of its own (Play replaces it) plus any number of
//   one-shots laid over it (PlayOneShot), each on a channel of its own.
// - volume is 0..1 (chunks and music take 0..128), pan -1 (left) .. 1 (right); pitch may be
//   ignored by backends that cannot resample. A muted voice keeps playing, silently, so that
//   unmuting resumes it where it would be.
// - Sources are named by id, never by pointer: an id is not reused within a run.
// Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Audio/AudioClip.h"

namespace Engine {

// One sound a source asks for.
struct AudioVoice {
    std::uint64_t source = 0; // id of the AudioSource
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;      // the source's volume, 0..1
    float volumeScale = 1.0f; // a one-shot's own factor; 1 for the source's voice
    float pitch = 1.0f;
    float pan = 0.0f;
    bool loop = false; // never set for a one-shot
    bool mute = false;

    float EffectiveVolume() const { return volume * volumeScale; }
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Opens a sound file for playing; nullptr with the reason in `error` when it cannot.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::string& name, const std::filesystem::path& file,
                                                std::string& error) = 0;
    // Starts the source's own voice from the beginning, replacing what it played before
    // (its one-shots go on).
    virtual void Play(const AudioVoice& voice) = 0;
    // Lays a one-shot over the source; it ends by itself and never loops.
    virtual void PlayOneShot(const AudioVoice& voice) = 0;
    // The source's volume, pitch, pan, loop or mute changed while it plays: applies to its own
    // voice, and volume, pan and mute also to its one-shots. The clip is not changed.
    virtual void Update(const AudioVoice& voice) = 0;
    // Ends the source's voice and its one-shots.
    virtual void Stop(std::uint64_t source) = 0;
    // Whether the source's own voice still plays (one-shots do not count).
    virtual bool IsPlaying(std::uint64_t source) const = 0;

    // The installed backend (a NullMixer until something else is installed).
    static AudioBackend& Current();
    // Installs a backend (nullptr puts a fresh NullMixer back) and returns the previous one.
    // Loaded clips are forgotten, since they belong to the old backend.
    static std::unique_ptr<AudioBackend> Install(std::unique_ptr<AudioBackend> backend);
};

} // namespace Engine
