// The toolkit's audio service: the "Audio" settings asset (Assets/Resources/Audio.json) with the
// named effects and the settings of two shared sources, one for effects ("SOUND EFFECT") and
// one for background music ("BACKGROUND MUSIC"). Init() (run by the first AudioInitiator) makes
// the two sources once per run on objects that survive scene loads; until then the operations
// that use them only warn. Whether sound and music are on is kept in the saved record
// Audio::Data and announced through onSoundStateChanged / onMusicStateChanged, to which
// AudioState and MusicState listen. Main thread only; handlers run inside the Load*State call,
// in subscription order.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Ref.h"
#include "Vorl/AudioInfo.h"
#include "Vorl/AudioList.h"
#include "Vorl/AudioSetting.h"
#include "Vorl/ScriptableSingleton.h"
#include "Vorl/Serializable.h"

namespace Vorl {

// An event carrying the new enabled state. A handler removed while the event runs is not
// called after its removal; one added while it runs waits for the next raise.
class AudioStateEvent {
public:
    using Handler = std::function<void(bool)>;
    // Returns an id for Unsubscribe.
    int Subscribe(Handler handler);
    void Unsubscribe(int id);
    void Invoke(bool enabled) const;
    bool HasSubscribers() const { return !_handlers.empty(); }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _nextId = 1;
};

class Audio : public ScriptableSingleton<Audio> {
public:
    // The sound switches, saved in "(Vorl.Audio+Data)" + the device's extension.
    class Data : public Serializable<Data> {
    public:
        static constexpr const char* fullName = "Vorl.Audio+Data";
        bool enableMusic = true;
        bool enableSound = true;

        template <class V>
        void Fields(V& v) {
            v("enableMusic", enableMusic);
            v("enableSound", enableSound);
        }
    };

    using StateEvent = AudioStateEvent;

    // Where the asset lives in the project.
    static constexpr const char* defaultResourcePath = "Assets/Resources/";

    std::vector<AudioInfo> audioList;
    AudioSetting soundSetting;
    AudioSetting musicSetting;

    template <class V>
    void Fields(V& v) {
        v("audioList", audioList);
        v("soundSetting", soundSetting);
        v("musicSetting", musicSetting);
    }

    // The shared sources, made by the initialisation.
    static inline Engine::Ref<Engine::AudioSource> soundEffect;
    static inline Engine::Ref<Engine::AudioSource> backgroundMusic;
    static inline StateEvent onSoundStateChanged;
    static inline StateEvent onMusicStateChanged;

    // Once per run, through Init(): the "Initialized" line, then the two sources with their settings.
    void OnInitialized() override;

    // Copies every field of `setting` onto `source` (the clip is loaded by its resource name).
    static void LoadSetting(Engine::AudioSource* source, const AudioSetting& setting);
    // Plays the clip of the first audioList entry whose key is key's name once on the effects
    // source, at `volume` times the source's volume, without stopping what it plays. Nothing for
    // a key no entry has.
    static void Play(AudioList key, float volume = 1.0f);

    // Mutes the effects source exactly when the saved enableSound is off, then raises
    // onSoundStateChanged with enableSound.
    static void LoadSoundState();
    // The same for the music source, enableMusic and onMusicStateChanged.
    static void LoadMusicState();
    // Saves the switch, then applies it as Load*State does.
    static void ChangeSound(bool enabled);
    static void ChangeMusic(bool enabled);
    static void ToggleSound();
    static void ToggleMusic();

    // The key form of a text (see Vorl/AudioKey.h): "Player's Hit" -> "PlayerHit".
    static std::string GetKey(std::string_view input);
};

} // namespace Vorl
