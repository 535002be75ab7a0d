#include "App/Desktop/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Audio/AudioBackend.h"
#include "Engine/Audio/AudioFileInfo.h"
#include "Engine/Log.h"

namespace App {
namespace {

constexpr int StartChannels = 16;
constexpr int MostChannels = 256;

int MixerVolume(const Engine::AudioVoice& voice, float volumeScale) {
    if (voice.mute) return 0;
    const float volume = std::clamp(voice.volume * volumeScale, 0.0f, 1.0f);
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// Full on both sides at the centre; toward one side the other fades out.
void ApplyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * (pan > 0.0f ? 1.0f - pan : 1.0f)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * (pan < 0.0f ? 1.0f + pan : 1.0f)));
    Mix_SetPanning(channel, left, right);
}

bool OpenDevice(std::string& failure);

// Installed before the device is open, so that the window's first frame does not wait for the
// sound system: until it opens, clips are loaded from their headers alone (decoded once it
// opens) and the voices asked for are kept and started then; one-shots asked for meanwhile
// are not heard.
class SdlMixer final : public Engine::AudioBackend {
public:
    SdlMixer() {
        _pauseListener = Engine::Application::AddPauseListener([this](bool paused) {
            if (!_open) return;
            if (paused) Mix_Pause(-1);
            else
                Mix_Resume(-1);
        });
    }
    ~SdlMixer() override {
        Engine::Application::RemoveListener(_pauseListener);
        if (_open) Mix_HaltChannel(-1);
    }

    bool IsOpen() const { return _open; }

    // The device is open: the clips loaded so far are decoded and the voices kept are started.
    void Opened() {
        _open = true;
        for (const std::weak_ptr<Engine::AudioClip>& kept : _undecoded) {
            const std::shared_ptr<Engine::AudioClip> clip = kept.lock();
            if (!clip || clip->backendData) continue;
            if (Mix_Chunk* chunk = Mix_LoadWAV(clip->File().string().c_str())) clip->backendData = Own(chunk);
            else
                Engine::Log::Warning("audio: " + clip->Name() + " cannot be played (" + Mix_GetError() + ")");
        }
        _undecoded.clear();
        for (const auto& [source, voice] : TakeWaiting()) Play(voice);
    }

    // The voices asked for before the device opened (for a backend put in its place).
    std::unordered_map<std::uint64_t, Engine::AudioVoice> TakeWaiting() { return std::exchange(_waiting, {}); }

    std::shared_ptr<Engine::AudioClip> LoadClip(const std::string& name, const std::filesystem::path& file,
                                                std::string& error) override {
        if (!_open) {
            std::string unread;
            if (const auto info = Engine::ReadAudioFileInfo(file, unread)) {
                auto clip =
                    std::make_shared<Engine::AudioClip>(name, info->Length(), info->frequency, info->channels, file);
                _undecoded.push_back(clip);
                return clip;
            }
            // A file our header reader does not know is measured by decoding it, which needs
            // the device: it is opened now.
            if (std::string failure; !OpenDevice(failure)) {
                error = unread;
                return nullptr;
            }
            Opened();
        }
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) {
            error = Mix_GetError();
            return nullptr;
        }
        std::string ignored;
        const auto info = Engine::ReadAudioFileInfo(file, ignored);
        float length = info ? info->Length() : 0.0f;
        int frequency = info ? info->frequency : 0, channels = info ? info->channels : 0;
        if (!info) { // a format our header reader does not know: measure the decoded sound
            int rate = 0, outChannels = 0;
            Uint16 format = 0;
            if (Mix_QuerySpec(&rate, &format, &outChannels) && rate > 0 && outChannels > 0) {
                const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
                length = static_cast<float>(chunk->alen) / static_cast<float>(rate * outChannels * std::max(bytes, 1));
                frequency = rate;
                channels = outChannels;
            }
        }
        auto clip = std::make_shared<Engine::AudioClip>(name, length, frequency, channels, file);
        clip->backendData = Own(chunk);
        return clip;
    }

    void Play(const Engine::AudioVoice& voice) override {
        if (!_open) {
            _waiting[voice.source] = voice;
            return;
        }
        StopOwn(voice.source);
        Mix_Chunk* chunk = ChunkOf(voice);
        if (!chunk) return;
        const int channel = Start(chunk, voice.loop ? -1 : 0);
        if (channel < 0) return;
        _own[voice.source] = {channel, chunk, 1.0f, voice.source};
        Mix_Volume(channel, MixerVolume(voice, 1.0f));
        ApplyPan(channel, voice.pan);
    }

    void PlayOneShot(const Engine::AudioVoice& voice) override {
        if (!_open) return;
        Mix_Chunk* chunk = ChunkOf(voice);
        if (!chunk) return;
        const int channel = Start(chunk, 0);
        if (channel < 0) return;
        _shots.push_back({channel, chunk, voice.volumeScale, voice.source});
        Mix_Volume(channel, MixerVolume(voice, voice.volumeScale));
        ApplyPan(channel, voice.pan);
    }

    void Update(const Engine::AudioVoice& voice) override {
        if (!_open) {
            if (auto found = _waiting.find(voice.source); found != _waiting.end()) found->second = voice;
            return;
        }
        // A playing chunk keeps the loop count it started with; a loop change shows at the next Play.
        if (auto found = _own.find(voice.source); found != _own.end() && IsCurrent(found->second)) {
            Mix_Volume(found->second.channel, MixerVolume(voice, 1.0f));
            ApplyPan(found->second.channel, voice.pan);
        }
        for (const Channel& shot : _shots) {
            if (shot.source != voice.source || !IsCurrent(shot)) continue;
            Mix_Volume(shot.channel, MixerVolume(voice, shot.volumeScale));
            ApplyPan(shot.channel, voice.pan);
        }
    }

    void Stop(std::uint64_t source) override {
        _waiting.erase(source);
        if (!_open) return;
        StopOwn(source);
        for (const Channel& shot : _shots)
            if (shot.source == source && IsCurrent(shot)) Mix_HaltChannel(shot.channel);
        std::erase_if(_shots, [source](const Channel& shot) { return shot.source == source; });
    }

    bool IsPlaying(std::uint64_t source) const override {
        if (!_open) return _waiting.contains(source);
        auto found = _own.find(source);
        return found != _own.end() && IsCurrent(found->second);
    }

private:
    struct Channel {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        float volumeScale = 1.0f;
        std::uint64_t source = 0;
    };

    static std::shared_ptr<void> Own(Mix_Chunk* chunk) {
        return std::shared_ptr<void>(chunk, [](void* data) { Mix_FreeChunk(static_cast<Mix_Chunk*>(data)); });
    }

    static Mix_Chunk* ChunkOf(const Engine::AudioVoice& voice) {
        return voice.clip ? static_cast<Mix_Chunk*>(voice.clip->backendData.get()) : nullptr;
    }

    // Whether the channel still plays what we started on it.
    static bool IsCurrent(const Channel& channel) {
        return channel.channel >= 0 && Mix_Playing(channel.channel) && Mix_GetChunk(channel.channel) == channel.chunk;
    }

    // Plays on a free channel, adding channels when all are busy. A channel reused from a
    // voice that has ended is no longer that voice's.
    int Start(Mix_Chunk* chunk, int loops) {
        int channel = Mix_PlayChannel(-1, chunk, loops);
        if (channel < 0) {
            const int count = Mix_AllocateChannels(-1);
            if (count < MostChannels) {
                Mix_AllocateChannels(std::min(count * 2, MostChannels));
                channel = Mix_PlayChannel(-1, chunk, loops);
            }
        }
        if (channel < 0) return -1;
        std::erase_if(_own, [channel](const auto& entry) { return entry.second.channel == channel; });
        std::erase_if(_shots, [channel](const Channel& shot) { return shot.channel == channel; });
        // Forget one-shots that have ended, so the list stays short.
        std::erase_if(_shots, [](const Channel& shot) { return !IsCurrent(shot); });
        return channel;
    }

    void StopOwn(std::uint64_t source) {
        auto found = _own.find(source);
        if (found == _own.end()) return;
        if (IsCurrent(found->second)) Mix_HaltChannel(found->second.channel);
        _own.erase(found);
    }

    std::unordered_map<std::uint64_t, Channel> _own;
    std::vector<Channel> _shots;
    int _pauseListener = 0;
    bool _open = false;
    std::vector<std::weak_ptr<Engine::AudioClip>> _undecoded;       // loaded before the device opened
    std::unordered_map<std::uint64_t, Engine::AudioVoice> _waiting; // voices asked for before then
};

// Sound libraries below SDL (ALSA in particular) print their own complaints to standard error
// when there is no sound card; the game says it once, in its own words. Standard error is
// pointed at /dev/null while the device opens and put back afterwards.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY);
        if (_saved >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (_saved >= 0) {
            ::dup2(_saved, STDERR_FILENO);
            ::close(_saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

bool& Open() {
    static bool open = false;
    return open;
}

// The installed mixer, or nullptr.
SdlMixer*& Installed() {
    static SdlMixer* mixer = nullptr;
    return mixer;
}

bool OpenDevice(std::string& failure) {
    if (Open()) return true;
    {
        const QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_OGG);
            if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                failure = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!failure.empty()) return false;
    Mix_AllocateChannels(StartChannels);
    Open() = true;
    return true;
}

} // namespace

void InstallSdlMixer() {
    if (Installed()) return;
    auto mixer = std::make_unique<SdlMixer>();
    Installed() = mixer.get();
    Engine::AudioBackend::Install(std::move(mixer));
}

bool OpenSdlMixer() {
    SdlMixer* mixer = Installed();
    if (!mixer) return false;
    if (mixer->IsOpen()) return true;
    std::string failure;
    if (!OpenDevice(failure)) {
        Engine::Log::Warning("audio: no sound device (" + failure + "); the game plays silently");
        // The silent mixer takes over, with the voices already asked for.
        auto waiting = mixer->TakeWaiting();
        Installed() = nullptr;
        Engine::AudioBackend::Install(nullptr);
        for (const auto& [source, voice] : waiting) Engine::AudioBackend::Current().Play(voice);
        return false;
    }
    mixer->Opened();
    return true;
}

void RemoveSdlMixer() {
    if (Installed()) {
        Engine::AudioBackend::Install(nullptr);
        Installed() = nullptr;
    }
    if (!Open()) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Open() = false;
}

} // namespace App
