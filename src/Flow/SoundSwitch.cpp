/*
 * Keeps a button's picture in step with one of two audio switches. The click only toggles the
 * audio state and leaves the picture to the state event, which is subscribed to while the
 * component is enabled. The channel has to stay the same from OnEnable to OnDisable, because both
 * use it to choose the event.
 */
#include "Flow/SoundSwitch.h"

#include "Engine/Ref.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Flow/GameManager.h"
#include "Vorl/Audio.h"

namespace {
Vorl::AudioStateEvent& EventOf(SoundSwitch::Channel channel) {
    return channel == SoundSwitch::Channel::Sound ? Vorl::Audio::onSoundStateChanged : Vorl::Audio::onMusicStateChanged;
}
} // namespace

void SoundSwitch::Wire() {
    Engine::Button* button = GetComponent<Engine::Button>();
    if (!button) return;
    // Captured by value, so the click handler needs no pointer to this component.
    const Channel wired = channel;
    button->Bind(wired == Channel::Sound ? "ToggleSound" : "ToggleMusic", [wired] {
        GameManager::ShortVibrate();
        if (wired == Channel::Sound) Vorl::Audio::ToggleSound();
        else
            Vorl::Audio::ToggleMusic();
    });
}

void SoundSwitch::Refresh() {
    const Vorl::Audio::Data& data = *Vorl::Audio::Data::instance();
    Show(channel == Channel::Sound ? data.enableSound : data.enableMusic);
}

void SoundSwitch::OnEnable() {
    Engine::Ref<SoundSwitch> self(this);
    _subscription = EventOf(channel).Subscribe([self](bool enabled) {
        if (SoundSwitch* live = self.Get()) live->Show(enabled);
    });
    // Events raised while disabled were missed, so the picture is read afresh.
    Refresh();
}

void SoundSwitch::OnDisable() { EventOf(channel).Unsubscribe(_subscription); }

void SoundSwitch::Show(bool enabled) {
    if (auto* image = GetComponent<Engine::Image>()) image->sprite = enabled ? on : off;
}
