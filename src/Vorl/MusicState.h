// Keeps the audio source on its own object muted while the music switch is off
// (Audio::onMusicStateChanged). At its start it applies the saved state: LoadMusicState sets the
// shared music source and, through the event, this one. Listens only while enabled.
#pragma once

#include "Engine/Audio/AudioSource.h"
#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Vorl {

class MusicState : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> src; // the source on this object, taken at the start

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void OnMusicStateChanged(bool enabled);

    int _subscription = 0;
};

} // namespace Vorl
