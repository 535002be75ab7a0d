// Sound files made in memory for the audio tests: WAV files of a chosen shape and the header
// pages of an Ogg Vorbis stream (no audio packets: only what the header reader looks at).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace AudioTestFiles {

inline void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

struct WaveShape {
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    int format = 1; // 1 PCM, 3 float, 2 ADPCM (unsupported)
    std::int64_t frames = 0;
    std::string chunkBeforeData;    // a whole extra chunk (id, size, body) placed before "data"
    std::int64_t declaredData = -1; // data size written in the header; -1: the real size
};

inline std::string WaveBytes(const WaveShape& shape) {
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(shape.channels * shape.bits / 8);
    const std::uint32_t dataSize = static_cast<std::uint32_t>(shape.frames) * blockAlign;
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, static_cast<std::uint32_t>(shape.format));
    Put16(body, static_cast<std::uint32_t>(shape.channels));
    Put32(body, static_cast<std::uint32_t>(shape.rate));
    Put32(body, static_cast<std::uint32_t>(shape.rate) * blockAlign);
    Put16(body, blockAlign);
    Put16(body, static_cast<std::uint32_t>(shape.bits));
    body += shape.chunkBeforeData;
    body += "data";
    Put32(body, shape.declaredData >= 0 ? static_cast<std::uint32_t>(shape.declaredData) : dataSize);
    body += std::string(dataSize, '\0');
    std::string file = "RIFF";
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

inline std::string WaveOfSeconds(double seconds, int rate = 8000) {
    WaveShape shape;
    shape.rate = rate;
    shape.frames = static_cast<std::int64_t>(seconds * rate + 0.5);
    return WaveBytes(shape);
}

// One Ogg page holding `packet` as its only segment(s).
inline std::string OggPage(std::uint64_t granule, std::uint32_t serial, std::uint32_t sequence,
                           const std::string& packet) {
    std::string page = "OggS";
    page += '\0';                            // version
    page += sequence == 0 ? '\x02' : '\x04'; // first page / last page
    Put32(page, static_cast<std::uint32_t>(granule & 0xFFFFFFFF));
    Put32(page, static_cast<std::uint32_t>(granule >> 32));
    Put32(page, serial);
    Put32(page, sequence);
    Put32(page, 0); // checksum (not checked by the header reader)
    std::size_t left = packet.size();
    std::string lacing;
    do {
        const std::size_t segment = left > 255 ? 255 : left;
        lacing += static_cast<char>(segment);
        left -= segment;
        if (segment < 255) break;
    } while (true);
    page += static_cast<char>(lacing.size());
    return page + lacing + packet;
}

inline std::string VorbisBytes(int rate, int channels, std::uint64_t lastGranule, const std::string& codec = "vorbis") {
    std::string id = "\x01" + codec;
    Put32(id, 0); // version
    id += static_cast<char>(channels);
    Put32(id, static_cast<std::uint32_t>(rate));
    Put32(id, 0);
    Put32(id, 128000);
    Put32(id, 0);
    id += '\xB8'; // block sizes
    id += '\x01'; // framing
    const std::uint32_t serial = 0x5EED;
    return OggPage(0, serial, 0, id) + OggPage(lastGranule / 2, serial, 1, std::string(40, '\x55')) +
           OggPage(lastGranule, serial, 2, std::string(40, '\x55'));
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace AudioTestFiles
