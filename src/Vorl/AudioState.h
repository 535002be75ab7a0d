// Mutes the audio source on its own object whenever the sound switch turns off, and unmutes it
// when it turns on (Audio::onSoundStateChanged). Listens only while enabled; becoming enabled
// does not by itself apply the current state. Needs an AudioSource on its object.
#pragma once

#include "Engine/Audio/AudioSource.h"
#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Vorl {

class AudioState : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSoundStateChanged(bool enabled);

    Engine::Ref<Engine::AudioSource> _src; // looked up on first use
    int _subscription = 0;
};

} // namespace Vorl
