/*
 * Ties a sound-switch subscription to the component's enabled time and passes each change to its
 * source's mute.
 */
#include "Vorl/AudioState.h"

#include "Vorl/Audio.h"

namespace Vorl {

void AudioState::OnEnable() {
    // The handler holds a Ref, not a bare this, so a destroyed component is skipped.
    Engine::Ref<AudioState> self(this);
    _subscription = Audio::onSoundStateChanged.Subscribe([self](bool enabled) {
        if (AudioState* state = self.Get()) state->OnSoundStateChanged(enabled);
    });
}

void AudioState::OnDisable() {
    Audio::onSoundStateChanged.Unsubscribe(_subscription);
    // Ids start at 1, so 0 matches no subscription.
    _subscription = 0;
}

void AudioState::OnSoundStateChanged(bool enabled) {
    if (!_src) _src = GetComponent<Engine::AudioSource>();
    if (Engine::AudioSource* source = _src.Get()) {
        source->mute = !enabled;
        source->Apply();
    }
}

} // namespace Vorl
