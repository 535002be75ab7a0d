#include "Engine/Audio/AudioFileInfo.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace Engine {
namespace {

std::uint32_t ReadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
std::uint16_t ReadU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
std::uint64_t ReadU64(const std::uint8_t* at) {
    return static_cast<std::uint64_t>(ReadU32(at)) | static_cast<std::uint64_t>(ReadU32(at + 4)) << 32;
}
bool Tag(const std::uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

// RIFF/WAVE: a "fmt " chunk and a "data" chunk, in any order among other chunks.
std::optional<AudioFileInfo> ReadWave(std::span<const std::uint8_t> bytes, std::string& error) {
    const std::size_t size = bytes.size();
    if (size < 12 || !Tag(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::uint16_t format = 0, channels = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint64_t chunkSize = ReadU32(chunk + 4);
        const std::size_t body = at + 8;
        if (Tag(chunk, "fmt ")) {
            if (chunkSize < 16 || body + 16 > size) break;
            format = ReadU16(bytes.data() + body);
            channels = ReadU16(bytes.data() + body + 2);
            rate = ReadU32(bytes.data() + body + 4);
            blockAlign = ReadU16(bytes.data() + body + 12);
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return std::nullopt;
            }
            // 1 PCM, 3 IEEE float, 0xFFFE extensible (its sub-format is one of those two).
            if (format != 1 && format != 3 && format != 0xFFFE) {
                error = "compressed WAV data (format " + std::to_string(format) + ") is not supported";
                return std::nullopt;
            }
            if (channels == 0 || rate == 0 || blockAlign == 0) {
                error = "the format chunk has no channels, rate or frame size";
                return std::nullopt;
            }
            // A streamed file may give a size larger than what is there: count what is there.
            const std::uint64_t available = std::min<std::uint64_t>(chunkSize, size - body);
            return AudioFileInfo{static_cast<int>(rate), channels, static_cast<std::int64_t>(available / blockAlign)};
        }
        at = body + static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize + (chunkSize & 1), size - body));
    }
    error = haveFormat ? "the file has no data chunk" : "the file has no complete format chunk";
    return std::nullopt;
}

// Ogg Vorbis: the identification header in the first page gives rate and channels; the
// granule position of the stream's last page is its length in sample frames.
std::optional<AudioFileInfo> ReadVorbis(std::span<const std::uint8_t> bytes, std::string& error) {
    constexpr std::size_t pageHeader = 27;
    const std::size_t size = bytes.size();
    if (size < pageHeader) {
        error = "the Ogg page header is cut short";
        return std::nullopt;
    }
    const std::uint8_t* page = bytes.data();
    const std::uint32_t serial = ReadU32(page + 14);
    const std::size_t segments = page[26];
    const std::size_t packet = pageHeader + segments;
    if (packet + 16 > size) {
        error = "the first Ogg page is cut short";
        return std::nullopt;
    }
    const std::uint8_t* id = bytes.data() + packet;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
        error = "the Ogg stream is not Vorbis";
        return std::nullopt;
    }
    const int channels = id[11];
    const std::uint32_t rate = ReadU32(id + 12);
    if (channels == 0 || rate == 0) {
        error = "the Vorbis header has no channels or rate";
        return std::nullopt;
    }
    for (std::size_t at = size - pageHeader + 1; at-- > 0;) {
        const std::uint8_t* candidate = bytes.data() + at;
        if (!Tag(candidate, "OggS") || ReadU32(candidate + 14) != serial) continue;
        const std::uint64_t granule = ReadU64(candidate + 6);
        if (granule == ~std::uint64_t{0}) continue; // a page on which no packet ends
        return AudioFileInfo{static_cast<int>(rate), channels, static_cast<std::int64_t>(granule)};
    }
    error = "the Ogg stream has no page with a position";
    return std::nullopt;
}

} // namespace

std::optional<AudioFileInfo> ReadAudioFileInfo(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() >= 4 && Tag(bytes.data(), "RIFF")) return ReadWave(bytes, error);
    if (bytes.size() >= 4 && Tag(bytes.data(), "OggS")) return ReadVorbis(bytes, error);
    error = "neither a WAV nor an Ogg file";
    return std::nullopt;
}

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string& error) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    // One read of the whole file (the sounds are read at start-up, where a byte at a time
    // through the stream's iterators cost more than the rest of the boot).
    stream.seekg(0, std::ios::end);
    const std::streamoff length = stream.tellg();
    stream.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(length > 0 ? static_cast<std::size_t>(length) : 0);
    if (length > 0 && !stream.read(reinterpret_cast<char*>(bytes.data()), length))
        bytes.resize(static_cast<std::size_t>(stream.gcount()));
    return ReadAudioFileInfo(bytes, error);
}

} // namespace Engine
