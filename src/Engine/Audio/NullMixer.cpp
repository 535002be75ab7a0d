/*
 * Keeps the books of a mixer without making sound. Play and PlayOneShot store each voice with its
 * start time and add an entry to the record; nothing runs between calls, so whether a voice still
 * plays is worked out from the clock when someone asks. A voice that ran out stays stored until a
 * later call removes or replaces it.
 */
#include "Engine/Audio/NullMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Engine/Audio/AudioFileInfo.h"
#include "Engine/Time.h"

namespace Engine {
namespace {
PlayedSound Record(const AudioVoice& voice, bool oneShot) {
    PlayedSound sound;
    sound.clip = voice.clip ? voice.clip->Name() : std::string();
    sound.oneShot = oneShot;
    // Volume and scale are merged here, so a source at 0.5 with a shot scaled by 0.5 is recorded
    // as 0.25; later updates do not reach the record.
    sound.volume = voice.EffectiveVolume();
    sound.loop = voice.loop;
    sound.mute = voice.mute;
    sound.source = voice.source;
    sound.at = Time::realtimeSinceStartup;
    return sound;
}
} // namespace

std::shared_ptr<AudioClip> NullMixer::LoadClip(const std::string& name, const std::filesystem::path& file,
                                               std::string& error) {
    const auto info = ReadAudioFileInfo(file, error);
    if (!info) return nullptr;
    return std::make_shared<AudioClip>(name, info->Length(), info->frequency, info->channels, file);
}

void NullMixer::Play(const AudioVoice& voice) {
    if (!voice.clip) return;
    _voices[voice.source] = Playing{voice, Time::realtimeSinceStartup};
    Remember(Record(voice, false));
}

void NullMixer::PlayOneShot(const AudioVoice& voice) {
    if (!voice.clip) return;
    // With no work done per frame, the next shot is the moment to drop finished ones; otherwise
    // the list would keep growing.
    std::erase_if(_oneShots, [this](const Playing& playing) { return !StillPlaying(playing); });
    AudioVoice shot = voice;
    shot.loop = false;
    _oneShots.push_back(Playing{shot, Time::realtimeSinceStartup});
    Remember(Record(shot, true));
}

void NullMixer::Remember(PlayedSound sound) {
    // Dropping the older half at once keeps each start cheap on average.
    if (_played.size() >= KeptSounds)
        _played.erase(_played.begin(), _played.begin() + static_cast<std::ptrdiff_t>(KeptSounds / 2));
    _played.push_back(std::move(sound));
}

void NullMixer::Update(const AudioVoice& voice) {
    if (auto found = _voices.find(voice.source); found != _voices.end()) {
        // The clip, volumeScale and start time stay, so a change of settings does not restart the
        // voice.
        AudioVoice& own = found->second.voice;
        own.volume = voice.volume;
        own.pitch = voice.pitch;
        own.pan = voice.pan;
        own.loop = voice.loop;
        own.mute = voice.mute;
    }
    for (Playing& shot : _oneShots) {
        if (shot.voice.source != voice.source) continue;
        shot.voice.volume = voice.volume;
        shot.voice.pan = voice.pan;
        shot.voice.mute = voice.mute;
    }
}

void NullMixer::Stop(std::uint64_t source) {
    _voices.erase(source);
    std::erase_if(_oneShots, [source](const Playing& playing) { return playing.voice.source == source; });
}

bool NullMixer::StillPlaying(const Playing& playing) const {
    if (playing.voice.loop) return true;
    const float pitch = std::fabs(playing.voice.pitch);
    if (pitch == 0.0f) return true; // a stalled voice neither advances nor ends
    // A 3 s clip at pitch 2 has ended after 1.5 s, as 1.5 * 2 is no longer below 3; the absolute
    // value lets a negative pitch end the same way.
    return (Time::realtimeSinceStartup - playing.startedAt) * pitch < playing.voice.clip->Length();
}

bool NullMixer::IsPlaying(std::uint64_t source) const { return VoiceOf(source) != nullptr; }

const AudioVoice* NullMixer::VoiceOf(std::uint64_t source) const {
    auto found = _voices.find(source);
    if (found == _voices.end() || !StillPlaying(found->second)) return nullptr;
    // Points into _voices: Stop or Clear makes it invalid, and a new Play of the source overwrites
    // what it shows.
    return &found->second.voice;
}

void NullMixer::Clear() {
    _played.clear();
    _voices.clear();
    _oneShots.clear();
}

NullMixer* NullMixer::Installed() { return dynamic_cast<NullMixer*>(&AudioBackend::Current()); }

} // namespace Engine
