/*
 * Parses a WAV file by hand: the whole file is read into memory, its chunks are walked once to
 * find the format and the samples, and the samples are turned into a 16-bit clip. `data` points
 * into `bytes`, so that vector must stay unchanged until the samples are copied.
 */
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/audio/WavReader.h"

namespace {
// Little-endian. The top byte is made unsigned first, because shifting a value of 128 or more by
// 24 bits would overflow an int.
std::uint32_t Read32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

std::shared_ptr<SoundClip> ReadWav(const std::filesystem::path& file, const std::string& path) {
    const std::string name = path + SoundClip::extension;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream whole;  // in one go, not a character at a time
    whole << in.rdbuf();
    const std::string& text = whole.str();
    std::vector<unsigned char> bytes(text.begin(), text.end());
    // A file that could not be opened gives no bytes and fails here too.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw AssetError(name + ": not a readable WAV file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = Read32(bytes.data() + at + 4);
        const unsigned char* body = bytes.data() + at + 8;
        std::size_t available = bytes.size() - at - 8;
        // A chunk that claims more than the file holds is cut to what is left, so later reads stay
        // inside `bytes`.
        if (size > available)
            size = static_cast<std::uint32_t>(available);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = Read16(body);
            channels = Read16(body + 2);
            rate = static_cast<int>(Read32(body + 4));
            bits = Read16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            data = body;
            dataSize = size;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate <= 0 || !data)
        throw AssetError(name + ": unsupported WAV sample format");
    auto clip = std::make_shared<SoundClip>();
    clip->name = path;
    clip->sampleRate = rate;
    clip->channels = channels;
    if (bits == 16) {
        clip->samples.resize(dataSize / 2);
        for (std::size_t i = 0; i < clip->samples.size(); ++i)
            clip->samples[i] = static_cast<std::int16_t>(Read16(data + 2 * i));
    } else {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        clip->samples.resize(dataSize);
        for (std::size_t i = 0; i < dataSize; ++i)
            clip->samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
    }
    return clip;
}
