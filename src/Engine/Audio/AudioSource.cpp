/*
 * Translates a source's fields into calls on the installed mixer. Play and PlayOneShot start
 * sounds and set _sounding; while it is set, Apply compares the fields with _sent, the settings
 * the mixer last heard, and passes on a difference. Stop clears the flag, so after OnDisable the
 * Stop in OnDestroy has nothing left to do.
 */
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioBackend.h"
#include "Engine/Log.h"
#include "Engine/SceneObject.h"

namespace Engine {
namespace {
std::uint64_t g_nextId = 1;
} // namespace

AudioSource::AudioSource() : _id(g_nextId++) {}

AudioVoice AudioSource::Voice(const std::shared_ptr<AudioClip>& of, float volumeScale) const {
    return AudioVoice{_id, of, volume, volumeScale, pitch, panStereo, loop, mute};
}

void AudioSource::Play() {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("The audio source on \"" + Object().Name() + "\" cannot play while it is disabled.");
        return;
    }
    AudioBackend::Current().Play(Voice(clip, 1.0f));
    _sent = Current();
    _sounding = true;
}

void AudioSource::Stop() {
    if (!_sounding) return;
    AudioBackend::Current().Stop(_id);
    _sounding = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("The audio source on \"" + Object().Name() + "\" cannot play while it is disabled.");
        return;
    }
    // Bring a voice that is already playing in line first, so that it and the new shot agree.
    Apply();
    AudioVoice shot = Voice(oneShot, volumeScale);
    // Voice copied the source's loop flag, which a one-shot must not carry.
    shot.loop = false;
    AudioBackend::Current().PlayOneShot(shot);
    // Needed when nothing was sounding: Apply then returned early and left _sent as it was.
    _sent = Current();
    _sounding = true;
}

// _sounding stays true after a clip has run out, so the mixer has the last word.
bool AudioSource::IsPlaying() const { return _sounding && AudioBackend::Current().IsPlaying(_id); }

void AudioSource::Apply() {
    if (!_sounding || _sent == Current()) return;
    AudioBackend::Current().Update(Voice(clip, 1.0f));
    _sent = Current();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnLateUpdate() { Apply(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace Engine
