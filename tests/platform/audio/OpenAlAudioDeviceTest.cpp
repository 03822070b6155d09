#include "platform/audio/OpenAlAudioDevice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/NullAudioDevice.h"
#include "tests/platform/audio/TestClips.h"

namespace {

// These run on whatever output the machine has; the test suite sets ALSOFT_DRIVERS=null, which opens a
// device that mixes in real time and sends the result nowhere.
class OpenAlAudioDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        device = OpenAlAudioDevice::OpenDefault();
        if (dynamic_cast<NullAudioDevice*>(device.get()))
            GTEST_SKIP() << "no OpenAL output on this machine";
    }
    std::unique_ptr<AudioDevice> device;
    std::shared_ptr<SoundClip> hum = MakeClip("hum", 0.5f, 22050);
};

TEST_F(OpenAlAudioDeviceTest, ALoopPlaysUntilStopped) {
    VoiceId voice = device->Play(hum, {0.5f, 1.0f, true, false});
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    device->Stop(voice);  // again: ignored
}

TEST_F(OpenAlAudioDeviceTest, PlaysBeyondThePoolTakeThePlaceOfTheOldest) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < AudioDevice::maxVoices + 1; ++i)
        voices.push_back(device->Play(hum, {1.0f, 1.0f, true, true}));
    EXPECT_FALSE(device->IsPlaying(voices.front()));
    EXPECT_TRUE(device->IsPlaying(voices.back()));
    EXPECT_TRUE(device->IsPlaying(voices[1]));
}

TEST_F(OpenAlAudioDeviceTest, ClipsItCannotPlayAndOutOfRangeSettingsAreHarmless) {
    EXPECT_EQ(device->Play(nullptr, {}), 0u);
    EXPECT_EQ(device->Play(MakeClip("empty", 0.0f), {}), 0u);
    auto surround = MakeClip("surround", 0.1f);
    surround->channels = 6;
    EXPECT_EQ(device->Play(surround, {}), 0u);
    VoiceId odd = device->Play(hum, {-3.0f, 0.0f, true, false});
    EXPECT_TRUE(device->IsPlaying(odd));
}

TEST(OpenAlAudioDeviceFallbackTest, WithoutAnOutputTheGameCarriesOnSilently) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // a fresh process, so that the library reads the driver list it is given here
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            auto device = OpenAlAudioDevice::OpenDefault();
            std::exit(dynamic_cast<NullAudioDevice*>(device.get()) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Without a sound card the ALSA driver fails loudly inside its libraries; what reaches the terminal is
// the game's own single line.
TEST(OpenAlAudioDeviceFallbackTest, WithoutASoundCardOnlyOneLineSaysSoundIsOff) {
    if (std::filesystem::exists("/dev/snd"))
        GTEST_SKIP() << "this machine has a sound card";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "alsa,oss", 1);
            unsetenv("ALSOFT_LOGLEVEL");
            auto device = OpenAlAudioDevice::OpenDefault();
            // straight out, past the leak check: the sound libraries keep their tables until the end
            _exit(dynamic_cast<NullAudioDevice*>(device.get()) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^bombtag: [^\n]*sound is off\n$");
}

}  // namespace
