// The silent mixer of headless runs and tests. It plays nothing, but keeps time like a real
// mixer (a voice ends when its clip's length has passed in real time, scaled by its pitch,
// unless it loops) and records every sound that starts, so tests and scripts can see what the
// game played. Clips are read from their file headers only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Audio/AudioBackend.h"

namespace Engine {

// One sound that started, as the mixer heard it.
struct PlayedSound {
    std::string clip;     // the clip's name
    bool oneShot = false; // laid over the source, or the source's own voice
    float volume = 1.0f;  // effective volume: source volume x one-shot scale
    bool loop = false;
    bool mute = false; // started on a muted source (so, silent)
    std::uint64_t source = 0;
    double at = 0.0; // Time::realtimeSinceStartup when it started
};

class NullMixer final : public AudioBackend {
public:
    std::shared_ptr<AudioClip> LoadClip(const std::string& name, const std::filesystem::path& file,
                                        std::string& error) override;
    void Play(const AudioVoice& voice) override;
    void PlayOneShot(const AudioVoice& voice) override;
    void Update(const AudioVoice& voice) override;
    void Stop(std::uint64_t source) override;
    bool IsPlaying(std::uint64_t source) const override;

    // A headless run may go on for hours: only the latest sounds are remembered, between
    // KeptSounds / 2 and KeptSounds of them once that many have started.
    static constexpr size_t KeptSounds = 4096;
    // The sounds started since the mixer was made or cleared, in order (the latest ones, see
    // KeptSounds).
    const std::vector<PlayedSound>& Played() const { return _played; }
    // The source's own voice with its current settings while it plays, else nullptr.
    const AudioVoice* VoiceOf(std::uint64_t source) const;
    // Forgets the record and every voice.
    void Clear();

    // The installed backend when it is a NullMixer, else nullptr.
    static NullMixer* Installed();

private:
    struct Playing {
        AudioVoice voice;
        double startedAt = 0.0;
    };
    bool StillPlaying(const Playing& playing) const;
    void Remember(PlayedSound sound);

    std::vector<PlayedSound> _played;
    std::unordered_map<std::uint64_t, Playing> _voices;
    std::vector<Playing> _oneShots;
};

} // namespace Engine
