// A component that plays clips through the installed mixer backend. It has one voice of its
// own (Play restarts it with `clip`) and can lay one-shots over it (PlayOneShot).
//
// Settings are plain fields. The mixer hears them when a voice starts and, for a source that is
// playing, at the end of each frame in which they changed (or at once through Apply), so a
// source muted in a handler is silent from that frame on. Only clip, volume, pitch, panStereo,
// loop and mute reach the mixer; the other fields are kept for backends that route or place
// sounds, and for settings copied from elsewhere.
//
// Life: with playOnAwake set, the source plays its clip each time it becomes enabled (when it
// has a clip by then); disabling the source or its object stops it; destroying it frees its voice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Audio/AudioBackend.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    AudioSource();

    std::shared_ptr<AudioClip> clip;
    std::string outputAudioMixerGroup; // name of the mixer group to route to; empty: the master output
    bool mute = false;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool playOnAwake = true;
    bool loop = false;
    int priority = 128;         // 0 most important .. 256 least
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // playback speed factor
    float panStereo = 0.0f;     // -1 left .. 1 right
    float spatialBlend = 0.0f;  // 0 flat .. 1 placed in the world
    float reverbZoneMix = 1.0f; // 0..1.1

    // Starts `clip` from its beginning, replacing what the source played. Nothing without a clip;
    // a warning when the source is not active and enabled.
    void Play();
    void Stop();
    // Plays `oneShot` once over whatever the source plays, at volume x volumeScale, without
    // stopping it or changing `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Whether the source's own voice still plays (one-shots do not count).
    bool IsPlaying() const;
    // Sends changed settings to the mixer now instead of at the end of the frame.
    void Apply();

    // The mixer's name for this source; never reused in a run.
    std::uint64_t Id() const { return _id; }

    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Sent {
        float volume, pitch, pan;
        bool loop, mute;
        friend bool operator==(const Sent&, const Sent&) = default;
    };
    Sent Current() const { return {volume, pitch, panStereo, loop, mute}; }
    AudioVoice Voice(const std::shared_ptr<AudioClip>& of, float volumeScale) const;

    std::uint64_t _id;
    Sent _sent{};
    bool _sounding = false; // something was started and not stopped since
};

} // namespace Engine
