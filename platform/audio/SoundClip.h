#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class AssetStore;

// A short sound read from a WAV file, held as 16-bit samples.
struct SoundClip {
    static constexpr const char* extension = ".wav";
    static std::shared_ptr<SoundClip> LoadFile(const std::filesystem::path& file, const std::string& path,
                                               AssetStore& assets);

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved when there is more than one channel

    float length() const {
        return samples.empty()
                   ? 0.0f
                   : static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate);
    }
};
