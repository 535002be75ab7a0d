// What a sound file holds, read from its headers only: sample rate, channel count and length.
// Backends use it to give clips their length without decoding them; the null mixer uses
// nothing else. Knows RIFF/WAVE (PCM or float samples) and Ogg Vorbis. Reads whole files into
// memory, so keep it for the game's own short clips and loops.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace Engine {

struct AudioFileInfo {
    int frequency = 0; // sample frames per second
    int channels = 0;
    std::int64_t frames = 0; // sample frames in the whole file
    float Length() const { return frequency > 0 ? static_cast<float>(static_cast<double>(frames) / frequency) : 0.0f; }
};

// Reads the headers of a WAV or Ogg Vorbis file; nothing (and the reason in `error`) when the
// file is missing, cut short or of another kind.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string& error);
// The same from bytes already in memory.
std::optional<AudioFileInfo> ReadAudioFileInfo(std::span<const std::uint8_t> bytes, std::string& error);

} // namespace Engine
