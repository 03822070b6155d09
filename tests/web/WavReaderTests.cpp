// The WAV reader of the browser build: the files the build writes, other plain PCM files, and files it
// must refuse with a message naming them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/audio/WavReader.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A RIFF file: a "fmt " chunk (unless `format` is 0), an odd-sized chunk it must skip, then the data.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    std::string body = "WAVE";
    if (format) {
        body += "fmt ";
        Put(body, 16, 4);
        Put(body, format, 2);
        Put(body, channels, 2);
        Put(body, rate, 4);
        Put(body, rate * channels * bits / 8, 4);
        Put(body, channels * bits / 8, 2);
        Put(body, bits, 2);
    }
    body += "LIST";
    Put(body, 3, 4);
    body += "abc";
    body += '\0';  // the pad byte after an odd-sized chunk
    body += "data";
    Put(body, static_cast<std::uint32_t>(data.size()), 4);
    body += data;
    std::string file = "RIFF";
    Put(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

class WavReader : public ::testing::Test {
protected:
    std::shared_ptr<SoundClip> Load(const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
        return ReadWav(file, "Sounds/Test");
    }

    // A folder of each test's own: the tests run side by side in separate processes.
    TempFolder folder;
    std::filesystem::path file = folder.path() / "sound.wav";
};

TEST_F(WavReader, ReadsSixteenBitSamplesPastOtherChunks) {
    std::string data;
    for (int v : {0, 1, -1, 32767, -32768})
        Put(data, static_cast<std::uint16_t>(v), 2);
    auto clip = Load(Wav(1, 1, 22050, 16, data));
    EXPECT_EQ(clip->name, "Sounds/Test");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 1, -1, 32767, -32768}));
}

TEST_F(WavReader, WidensEightBitStereo) {
    auto clip = Load(Wav(1, 2, 8000, 8, std::string("\x80\x00\xff\x81", 4)));
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, -32768, 32512, 256}));
}

TEST_F(WavReader, DataCutShortKeepsWhatIsThere) {
    std::string wav = Wav(1, 1, 8000, 16, std::string(8, '\0'));
    auto clip = Load(wav.substr(0, wav.size() - 3));
    EXPECT_EQ(clip->samples.size(), 2u);
}

TEST_F(WavReader, RefusesWhatItCannotPlay) {
    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"", "Sounds/Test.wav: not a readable WAV file"},
        {"RIFF\x04\0\0\0WAVX", "Sounds/Test.wav: not a readable WAV file"},
        {Wav(3, 1, 8000, 32, std::string(8, '\0')), "Sounds/Test.wav: unsupported WAV sample format"},
        {Wav(1, 1, 8000, 24, std::string(6, '\0')), "Sounds/Test.wav: unsupported WAV sample format"},
        {Wav(1, 3, 8000, 16, std::string(6, '\0')), "Sounds/Test.wav: unsupported WAV sample format"},
        {Wav(0, 1, 8000, 16, std::string(6, '\0')), "Sounds/Test.wav: unsupported WAV sample format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            Load(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}
}  // namespace
