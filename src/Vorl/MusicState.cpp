/*
 * Carries the music switch over to one audio source's mute flag, from subscribing on enable to
 * unsubscribing on disable.
 */
#include "Vorl/MusicState.h"

#include "Vorl/Audio.h"

namespace Vorl {

void MusicState::OnEnable() {
    Engine::Ref<MusicState> self(this);
    _subscription = Audio::onMusicStateChanged.Subscribe([self](bool enabled) {
        if (MusicState* state = self.Get()) state->OnMusicStateChanged(enabled);
    });
}

void MusicState::OnStart() {
    // Taken before LoadMusicState, whose event ends in OnMusicStateChanged; with src still empty
    // that handler would change nothing.
    src = GetComponent<Engine::AudioSource>();
    Audio::instance();
    Audio::LoadMusicState();
}

void MusicState::OnDisable() {
    Audio::onMusicStateChanged.Unsubscribe(_subscription);
    _subscription = 0;
}

void MusicState::OnMusicStateChanged(bool enabled) {
    if (Engine::AudioSource* source = src.Get()) {
        source->mute = !enabled;
        source->Apply();
    }
}

} // namespace Vorl
