/*
 * Gives the engine its sound in the browser through OpenAL. Installing opens a device and context
 * and hands them to a mixer, which then serves as the engine's audio backend. Loading a clip
 * decodes a WAV file to 16-bit samples and uploads them to an OpenAL buffer that travels with the
 * clip. Playback then attaches that buffer to OpenAL sources, one lasting source for each engine
 * source and a short-lived one for each one-shot. Both kinds are found again by the engine
 * source's id, so updates and stops reach them together.
 */
#include "App/Web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Audio/AudioBackend.h"
#include "Engine/Log.h"

namespace App {
namespace {

// ---- WAV decoding ------------------------------------------------------------------------
// The game ships its sounds as RIFF/WAVE: 8- or 16-bit PCM or 32-bit float, mono or stereo.

struct DecodedSound {
    std::vector<std::int16_t> samples; // interleaved
    int frequency = 0;
    int channels = 0;
};

std::uint32_t Read32(const std::uint8_t* at) {
    // The top byte is widened to unsigned before the shift, because 0x80 or more moved up 24 bits
    // would land in the sign bit of an int.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (std::uint32_t(at[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

// Walks the RIFF chunks after the 12-byte header, skipping unknown ones, and returns at the first
// data chunk. The "fmt " chunk must come earlier, since the sample layout is taken from it.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, DecodedSound& sound, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Read32(bytes.data() + at + 4);
        const std::uint8_t* body = bytes.data() + at + 8;
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = Read16(body);
            sound.channels = Read16(body + 2);
            sound.frequency = static_cast<int>(Read32(body + 4));
            bits = Read16(body + 14);
            if (format == 0xFFFE && size >= 26) format = Read16(body + 24); // extensible: the sub-format
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // Channels still at 0 mean that no format chunk came first. Refusing zero here also
            // keeps LoadClip from dividing by it when it works out the clip's length.
            if (sound.channels < 1 || sound.channels > 2 || sound.frequency <= 0) break;
            if (format == 1 && bits == 16) {
                sound.samples.resize(size / 2);
                for (size_t i = 0; i < sound.samples.size(); ++i)
                    sound.samples[i] = static_cast<std::int16_t>(Read16(body + 2 * i));
            } else if (format == 1 && bits == 8) {
                sound.samples.resize(size);
                // 8-bit WAV samples are unsigned with silence at 128, so 128 becomes 0, 0 becomes
                // -32768 and 255 becomes 32512.
                for (size_t i = 0; i < size; ++i) sound.samples[i] = static_cast<std::int16_t>((body[i] - 128) << 8);
            } else if (format == 3 && bits == 32) {
                sound.samples.resize(size / 4);
                for (size_t i = 0; i < sound.samples.size(); ++i) {
                    float value;
                    std::memcpy(&value, body + 4 * i, 4);
                    // Clamping comes before scaling, so an overdriven 1.5 becomes 32767 instead of
                    // wrapping round to a negative sample.
                    sound.samples[i] =
                        static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
                }
            } else {
                error = "a WAV sample format this build cannot play";
                return false;
            }
            return true;
        }
        // Chunks start on even offsets, and the pad byte is not counted in the size: a 5-byte
        // chunk moves `at` on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    error = "the WAV file has no playable sound data";
    return false;
}

// ---- The mixer ---------------------------------------------------------------------------

struct ClipBuffer {
    // Owns one OpenAL buffer, which is deleted when the last shared pointer to this object goes.
    ALuint buffer = 0;
    ~ClipBuffer() {
        if (buffer) alDeleteBuffers(1, &buffer);
    }
};

// Returns 0, OpenAL's "no buffer", for a voice without a loaded clip. The cast relies on
// backendData having been made by LoadClip below.
ALuint BufferOf(const Engine::AudioVoice& voice) {
    if (!voice.clip || !voice.clip->backendData) return 0;
    return static_cast<ClipBuffer*>(voice.clip->backendData.get())->buffer;
}

// OpenAL pans by placing the source: x on a half circle in front of the listener.
void ApplyVoice(ALuint source, const Engine::AudioVoice& voice, float volumeScale) {
    // The point stays at distance 1 from the listener, so panning does not change the distance:
    // pan 0.6 gives x 0.6 and z -0.8.
    const float pan = std::clamp(voice.pan, -1.0f, 1.0f);
    // The product is clamped, not its factors: volume 0.5 with scale 1.5 gives 0.75, and 0.8 with
    // 2 gives 1. Muting only drops the gain, so the sound keeps advancing.
    alSourcef(source, AL_GAIN, voice.mute ? 0.0f : std::clamp(voice.volume * volumeScale, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::clamp(voice.pitch, 0.5f, 2.0f));
    alSource3f(source, AL_POSITION, pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - pan * pan)));
}

class WebAudioMixer final : public Engine::AudioBackend {
public:
    WebAudioMixer(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        // The listener captures `this`, so the destructor has to remove it before anything else is
        // torn down.
        _pauseListener = Engine::Application::AddPauseListener([this](bool paused) { PauseAll(paused); });
    }
    ~WebAudioMixer() override {
        Engine::Application::RemoveListener(_pauseListener);
        // Sources are deleted while their context is still current; the context is then released
        // before it is destroyed, and the device is closed last.
        for (auto& [id, voice] : _voices) DeleteSource(voice.source);
        for (OneShot& shot : _oneShots) DeleteSource(shot.source);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    std::shared_ptr<Engine::AudioClip> LoadClip(const std::string& name, const std::filesystem::path& file,
                                                std::string& error) override {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "the file could not be opened";
            return nullptr;
        }
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DecodedSound sound;
        if (!DecodeWav(bytes, sound, error)) return nullptr;
        auto data = std::make_shared<ClipBuffer>();
        alGenBuffers(1, &data->buffer);
        alBufferData(data->buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                     static_cast<ALsizei>(sound.samples.size() * sizeof(std::int16_t)), sound.frequency);
        // Samples are interleaved, so 88200 stereo samples are 44100 frames, one second at 44100
        // Hz.
        const float frames = static_cast<float>(sound.samples.size() / static_cast<size_t>(sound.channels));
        auto clip = std::make_shared<Engine::AudioClip>(name, frames / static_cast<float>(sound.frequency),
                                                        sound.frequency, sound.channels, file);
        clip->backendData = data;
        return clip;
    }

    void Play(const Engine::AudioVoice& voice) override {
        Voice& own = _voices[voice.source];
        if (!own.source) alGenSources(1, &own.source);
        // OpenAL refuses a new buffer on a playing source, so the reused source is stopped first.
        // Playing again therefore restarts the sound, while one-shots of the same owner carry on.
        alSourceStop(own.source);
        alSourcei(own.source, AL_BUFFER, static_cast<ALint>(BufferOf(voice)));
        alSourcei(own.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
        ApplyVoice(own.source, voice, 1.0f);
        if (BufferOf(voice)) alSourcePlay(own.source);
    }

    void PlayOneShot(const Engine::AudioVoice& voice) override {
        if (!BufferOf(voice)) return;
        // Finished one-shots are collected when the next one starts, so the list does not grow
        // with every sound played.
        ReapOneShots();
        OneShot shot{voice.source, 0, voice.volumeScale};
        alGenSources(1, &shot.source);
        alSourcei(shot.source, AL_BUFFER, static_cast<ALint>(BufferOf(voice)));
        ApplyVoice(shot.source, voice, voice.volumeScale);
        alSourcePlay(shot.source);
        _oneShots.push_back(shot);
    }

    // Applies changed settings to what already sounds and starts nothing. One-shots keep the scale
    // they were started with, and looping is not passed on to them.
    void Update(const Engine::AudioVoice& voice) override {
        if (auto found = _voices.find(voice.source); found != _voices.end()) {
            alSourcei(found->second.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
            ApplyVoice(found->second.source, voice, 1.0f);
        }
        for (const OneShot& shot : _oneShots)
            if (shot.owner == voice.source) ApplyVoice(shot.source, voice, shot.volumeScale);
    }

    void Stop(std::uint64_t source) override {
        if (auto found = _voices.find(source); found != _voices.end()) {
            DeleteSource(found->second.source);
            _voices.erase(found);
        }
        std::erase_if(_oneShots, [source](OneShot& shot) {
            if (shot.owner != source) return false;
            DeleteSource(shot.source);
            return true;
        });
    }

    bool IsPlaying(std::uint64_t source) const override {
        const auto found = _voices.find(source);
        if (found == _voices.end()) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(found->second.source, AL_SOURCE_STATE, &state);
        // A paused source counts as playing, so a sound held by PauseAll is not taken for a
        // finished one. One-shots are not considered.
        return state == AL_PLAYING || state == AL_PAUSED;
    }

private:
    struct Voice {
        ALuint source = 0;
    };
    struct OneShot {
        // `owner` is the engine's source id, by which Update and Stop find the shot; `source` is
        // the OpenAL name.
        std::uint64_t owner;
        ALuint source;
        float volumeScale;
    };

    static void DeleteSource(ALuint source) {
        if (!source) return;
        alSourceStop(source);
        alDeleteSources(1, &source);
    }

    void ReapOneShots() {
        std::erase_if(_oneShots, [](OneShot& shot) {
            ALint state = AL_STOPPED;
            alGetSourcei(shot.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING || state == AL_PAUSED) return false;
            DeleteSource(shot.source);
            return true;
        });
    }

    // A hidden page is a paused application: what plays holds and goes on when it returns.
    void PauseAll(bool paused) {
        // Only sources in the matching state are touched, so a sound that had ended before the
        // pause does not start again on return.
        auto apply = [paused](ALuint source) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (paused && state == AL_PLAYING) alSourcePause(source);
            else if (!paused && state == AL_PAUSED)
                alSourcePlay(source);
        };
        for (auto& [id, voice] : _voices) apply(voice.source);
        for (OneShot& shot : _oneShots) apply(shot.source);
    }

    ALCdevice* _device;
    ALCcontext* _context;
    // Keyed by the engine's source id. An entry appears at the first Play and lasts until Stop,
    // even after its sound has run out.
    std::unordered_map<std::uint64_t, Voice> _voices;
    std::vector<OneShot> _oneShots;
    int _pauseListener = 0;
};

} // namespace

void InstallWebAudio() {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    // Either step can fail, so only what was actually made is released. On success the mixer takes
    // over both handles and frees them in its destructor.
    if (!context || !alcMakeContextCurrent(context)) {
        Engine::Log::Warning("sound: this browser offers no Web Audio; the game goes on silently");
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        return;
    }
    Engine::AudioBackend::Install(std::make_unique<WebAudioMixer>(device, context));
}

void RemoveWebAudio() { Engine::AudioBackend::Install(nullptr); }

} // namespace App
