// One of the settings panel's two audio switches, "SOUND" or "MUSIC": a button on the same
// object whose picture shows the toolkit's saved switch (Vorl::Audio::Data) and whose click
// flips it through Vorl::Audio::ToggleSound / ToggleMusic, which saves it in the record and
// mutes or unmutes the shared source. The picture follows the toolkit's state events, so it
// stays right whoever changes the switch. Needs an Engine::Button and an Engine::Image beside it.
#pragma once

#include "Engine/Component.h"
#include "Engine/Rendering/Sprite.h"

class SoundSwitch : public Engine::Component {
public:
    enum class Channel { Sound, Music };

    Channel channel = Channel::Sound;
    Engine::Sprite on, off; // the pictures of the switch turned on and off

    // Binds the click ("ToggleSound" or "ToggleMusic"); the scene calls it once after setting
    // the channel.
    void Wire();
    // Shows the saved state.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool enabled);

    int _subscription = 0;
};
