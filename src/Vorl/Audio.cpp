#include "Vorl/Audio.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Vorl/AudioKey.h"

namespace Vorl {

// [SECTION] StateEvent

int AudioStateEvent::Subscribe(Handler handler) {
    _handlers.emplace_back(_nextId, std::move(handler));
    return _nextId++;
}

void AudioStateEvent::Unsubscribe(int id) {
    std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
}

void AudioStateEvent::Invoke(bool enabled) const {
    // Handlers may subscribe or unsubscribe (a handler that disables an AudioState does).
    const auto handlers = _handlers;
    for (const auto& [id, handler] : handlers) {
        const bool stillSubscribed =
            std::any_of(_handlers.begin(), _handlers.end(), [id = id](const auto& entry) { return entry.first == id; });
        if (stillSubscribed && handler) handler(enabled);
    }
}

// [SECTION] Initialisation and settings

namespace {
Engine::AudioSource* MakeSource(const char* name) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    return object->AddComponent<Engine::AudioSource>();
}

// Before Init the shared sources do not exist; say so instead of failing on them.
Engine::AudioSource* Shared(const Engine::Ref<Engine::AudioSource>& source, const char* what) {
    if (Engine::AudioSource* live = source.Get()) return live;
    Engine::Log::Warning(std::string("Vorl.Audio: the ") + what +
                         " source does not exist; an AudioInitiator must come up before audio is used.");
    return nullptr;
}
} // namespace

void Audio::OnInitialized() {
    ScriptableSingleton::OnInitialized();
    Engine::AudioSource* effects = MakeSource("SOUND EFFECT");
    soundEffect = effects;
    Engine::AudioSource* music = MakeSource("BACKGROUND MUSIC");
    backgroundMusic = music;
    LoadSetting(effects, soundSetting);
    LoadSetting(music, musicSetting);
    // The sources woke before their clips were set: a source set to play on waking (the music
    // loop) starts now, as it would have with its clip in place.
    for (Engine::AudioSource* source : {effects, music})
        if (source->playOnAwake && source->clip) source->Play();
    Engine::DontDestroyOnLoad(&music->Object());
    Engine::DontDestroyOnLoad(&effects->Object());
}

void Audio::LoadSetting(Engine::AudioSource* source, const AudioSetting& setting) {
    if (!source) return;
    source->clip = setting.audioClip.empty() ? nullptr : Engine::AudioClip::Load(setting.audioClip);
    source->outputAudioMixerGroup = setting.output;
    source->mute = setting.mute;
    source->bypassEffects = setting.bypassEffects;
    source->bypassListenerEffects = setting.bypassListenerEffects;
    source->bypassReverbZones = setting.bypassReverbZones;
    source->playOnAwake = setting.playOnAwake;
    source->loop = setting.loop;
    source->priority = setting.priority;
    source->volume = setting.volume;
    source->pitch = setting.pitch;
    source->panStereo = setting.stereoPan;
    source->spatialBlend = setting.spatialBlend;
    source->reverbZoneMix = setting.preverbZoneMix;
    source->Apply();
}

// [SECTION] Playing and switches

void Audio::Play(AudioList key, float volume) {
    const auto& entries = instance()->audioList;
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [key](const AudioInfo& info) { return info.key == key.Name(); });
    if (entry == entries.end()) return;
    if (Engine::AudioSource* effects = Shared(soundEffect, "sound effect")) effects->PlayOneShot(entry->Clip(), volume);
}

void Audio::LoadSoundState() {
    const bool enabled = Data::instance()->enableSound;
    if (Engine::AudioSource* effects = Shared(soundEffect, "sound effect")) {
        effects->mute = !enabled;
        effects->Apply();
    }
    if (onSoundStateChanged.HasSubscribers()) onSoundStateChanged.Invoke(enabled);
}

void Audio::LoadMusicState() {
    const bool enabled = Data::instance()->enableMusic;
    if (Engine::AudioSource* music = Shared(backgroundMusic, "background music")) {
        music->mute = !enabled;
        music->Apply();
    }
    if (onMusicStateChanged.HasSubscribers()) onMusicStateChanged.Invoke(enabled);
}

void Audio::ChangeSound(bool enabled) {
    Data::instance()->enableSound = enabled;
    Data::SaveNow(); // a switch is written the moment it changes
    LoadSoundState();
}

void Audio::ChangeMusic(bool enabled) {
    Data::instance()->enableMusic = enabled;
    Data::SaveNow(); // a switch is written the moment it changes
    LoadMusicState();
}

void Audio::ToggleSound() { ChangeSound(!Data::instance()->enableSound); }

void Audio::ToggleMusic() { ChangeMusic(!Data::instance()->enableMusic); }

std::string Audio::GetKey(std::string_view input) { return detail::KeyForm(input); }

} // namespace Vorl
