/*
 * Drives sound sources and checks what reached the audio device, without making a sound. The
 * fixture puts a recording device into the engine, and the tests read its lists of plays and
 * stops, in call order, along with the voices still sounding. A play made with Play belongs to the
 * source and is replaced by the next one, while one-shots pile up beside it. Time moves only when
 * a test steps the engine, so plays without a step between them all overlap.
 */
#include "platform/audio/SoundSource.h"

#include <gtest/gtest.h>

#include "platform/assets/Template.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlatformComponents.h"
#include "tests/platform/audio/TestClips.h"

namespace {

class SoundSourceTest : public testing::Test {
protected:
    SoundSourceTest() {
        auto recording = std::make_unique<RecordingAudioDevice>();
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. The
        // engine owns the device from then on, so the pointer holds only while engine.audio is not
        // replaced.
        device = recording.get();
        engine.audio = std::move(recording);
        RegisterPlatformComponents(engine.registry);
    }

    // Turns playOnAwake off so that stepping the engine starts nothing by itself and the device
    // records only what the test plays.
    SoundSource& NewSource() {
        SoundSource& source = engine.scene.CreateObject("speaker").Add<SoundSource>();
        source.playOnAwake = false;
        return source;
    }

    Engine engine{BOMBTAG_TEST_ASSETS};
    RecordingAudioDevice* device = nullptr;
    std::shared_ptr<SoundClip> tick = MakeClip("tick", 0.5f);
    std::shared_ptr<SoundClip> chime = MakeClip("chime", 0.5f);
};

TEST_F(SoundSourceTest, PlayRestartsTheSourcesClipInsteadOfOverlappingIt) {
    SoundSource& source = NewSource();
    source.clip = tick;
    source.volume = 0.4f;
    source.pitch = 1.5f;
    source.Play();
    source.Play();

    ASSERT_EQ(device->plays().size(), 2u);
    for (const auto& play : device->plays()) {
        EXPECT_EQ(play.clip, "tick");
        EXPECT_FLOAT_EQ(play.volume, 0.4f);
        EXPECT_FLOAT_EQ(play.pitch, 1.5f);
        EXPECT_FALSE(play.oneShot);
    }
    // The second Play ends the first one's voice before taking its own: two plays and one stop
    // leave one voice.
    EXPECT_EQ(device->stops(), std::vector<VoiceId>{device->plays()[0].voice});
    EXPECT_EQ(device->voiceCount(), 1);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(SoundSourceTest, OneShotsOverlapAtTheSourcesVolumeTimesTheirScale) {
    SoundSource& source = NewSource();
    source.clip = tick;
    source.volume = 0.5f;
    source.Play();
    source.PlayOneShot(chime, 0.6f);
    source.PlayOneShot(chime, 1.0f);

    ASSERT_EQ(device->plays().size(), 3u);
    // Three plays and no stop: a one-shot cuts off neither the source's clip nor an earlier
    // one-shot.
    EXPECT_TRUE(device->stops().empty());
    EXPECT_EQ(device->voiceCount(), 3);
    EXPECT_EQ(device->plays()[1].clip, "chime");
    EXPECT_TRUE(device->plays()[1].oneShot);
    // The source's 0.5 times the scale of 0.6 is 0.3; the next one, at full scale, stays at 0.5.
    EXPECT_FLOAT_EQ(device->plays()[1].volume, 0.3f);
    EXPECT_FLOAT_EQ(device->plays()[2].volume, 0.5f);
    EXPECT_EQ(source.clip, tick);  // a one-shot leaves the source's own clip alone
}

TEST_F(SoundSourceTest, StopSilencesTheClipAndEveryOneShot) {
    SoundSource& source = NewSource();
    source.clip = tick;
    source.Play();
    source.PlayOneShot(chime);
    source.PlayOneShot(chime);
    source.Stop();
    // One stop for the clip and one for each of the two one-shots.
    EXPECT_EQ(device->stops().size(), 3u);
    EXPECT_EQ(device->voiceCount(), 0);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SoundSourceTest, PlaysEndAfterTheirLengthAtTheirPitchAndLoopsDoNot) {
    SoundSource& fast = NewSource();
    fast.clip = tick;  // half a second, at double speed a quarter
    fast.pitch = 2.0f;
    fast.Play();
    SoundSource& looping = NewSource();
    looping.clip = tick;
    looping.loop = true;
    looping.Play();

    // The fast clip lasts 0.5 / 2 = 0.25 s. It is checked at 0.2 s and again at 0.3 s, one step of
    // 0.05 s to either side of its end.
    engine.RunFor(0.2f, 0.05f);
    EXPECT_TRUE(fast.isPlaying());
    engine.RunFor(0.1f, 0.05f);
    EXPECT_FALSE(fast.isPlaying());
    // By now 2.3 s have passed, more than four lengths of the looping clip.
    engine.RunFor(2.0f, 0.05f);
    EXPECT_TRUE(looping.isPlaying());
}

TEST_F(SoundSourceTest, TemplatesSetTheFieldsAndPlayOnAwakeStartsTheClipOnceActive) {
    // Spawned from a template and not made by NewSource, so that playOnAwake keeps the value given
    // in the JSON.
    auto source = Template::Parse(R"({"name": "fuse", "active": false, "components": [{"type": "SoundSource",
        "clip": "Sounds/Fuse", "volume": 0.25, "pitch": 1.2, "loop": true, "playOnAwake": true}]})",
                                  "fuse.json", engine.assets);
    SceneObject& fuse = engine.scene.Spawn(*source, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(device->plays().empty());  // inactive objects do not play on their own

    fuse.SetActive(true);
    engine.Step(1.0f / 60.0f);
    // One play in all, so the step taken while the object was inactive did not leave a second
    // start behind.
    ASSERT_EQ(device->plays().size(), 1u);
    const auto& play = device->plays()[0];
    EXPECT_EQ(play.clip, "Sounds/Fuse");
    EXPECT_FLOAT_EQ(play.volume, 0.25f);
    EXPECT_FLOAT_EQ(play.pitch, 1.2f);
    EXPECT_TRUE(play.loop);
    EXPECT_FALSE(play.oneShot);
}

TEST_F(SoundSourceTest, DestroyingTheSourceEndsItsLoopButLetsOneShotsRingOut) {
    SceneObject& bomb = engine.scene.CreateObject("bomb");
    SoundSource& source = bomb.Add<SoundSource>();
    source.clip = tick;
    source.loop = true;
    source.Play();
    source.PlayOneShot(chime);
    // The voices are noted while the source still exists; after the step below only the device can
    // be asked about them.
    VoiceId fuse = device->plays()[0].voice;
    VoiceId blast = device->plays()[1].voice;

    engine.scene.Destroy(bomb);
    // A sixtieth of a second is far less than the chime's half second, so the one-shot has no
    // reason to have ended by itself.
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(device->IsPlaying(fuse));
    EXPECT_TRUE(device->IsPlaying(blast));
}

// Three plays more than the device has voices push out the first three. The engine is not stepped,
// so no voice can end by running out.
TEST_F(SoundSourceTest, ABusyDeviceGivesTheOldestPlaysPlaceToNewOnes) {
    SoundSource& source = NewSource();
    for (int i = 0; i < AudioDevice::maxVoices + 3; ++i)
        source.PlayOneShot(chime);
    EXPECT_EQ(device->voiceCount(), AudioDevice::maxVoices);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(device->IsPlaying(device->plays()[static_cast<std::size_t>(i)].voice)) << i;
    EXPECT_TRUE(device->IsPlaying(device->plays().back().voice));
}

TEST_F(SoundSourceTest, NothingToPlayIsQuietlyIgnored) {
    SoundSource& source = NewSource();
    source.Play();  // no clip
    source.PlayOneShot(nullptr);
    // A clip of no length is a separate case from no clip at all: the source has something to hand
    // over, yet no voice may start.
    source.clip = MakeClip("empty", 0.0f);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device->voiceCount(), 0);
}

}  // namespace
