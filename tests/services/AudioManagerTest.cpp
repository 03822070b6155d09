/*
 * Checks how AudioManager builds its effects from template records and turns PlaySfx requests into
 * plays. The fixture puts a recording device into the engine before a manager is spawned, so tests
 * can read back clip, volume, pitch, voice and stops. Effects without pitch handling share one
 * source, while those with usingPitch or randomizePitch get their own, and the expectations on
 * overlap, pitch and restarts follow from that split. The last test makes the same kind of
 * requests to the main scene's manager instead of one built from small records.
 */
#include "services/AudioManager.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Boot.h"
#include "core/GameComponents.h"
#include "platform/assets/Template.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/SoundClip.h"
#include "platform/engine/Engine.h"
#include "platform/util/Random.h"
#include "services/MatchContext.h"

namespace {

class AudioManagerTest : public testing::Test {
protected:
    AudioManagerTest() {
        auto recording = std::make_unique<RecordingAudioDevice>();
        // The raw pointer is taken before the move, which empties the local; the engine then owns
        // the device, and this pointer only observes it.
        device = recording.get();
        engine.audio = std::move(recording);
        RegisterGameComponents(engine.registry);
        // A fixed seed makes draws from the engine's generator repeat from run to run.
        engine.random.Seed(7);
    }

    // A manager made from a template with these effect records (JSON objects, comma-separated).
    AudioManager& Manager(const std::string& records) {
        // The records are spliced in as they stand, so an empty string gives an empty sfxClips
        // list. The spawned object stays in the engine's scene after the template is gone.
        auto source = Template::Parse(
            R"({"name": "AudioManager", "components": [{"type": "AudioManager", "sfxClips": [)" + records +
                "]}]}",
            "audio.json", engine.assets);
        SceneObject& object = engine.scene.Spawn(*source, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return *object.Get<AudioManager>();
    }

    // Call this only after something has played, since back() needs a non-empty record.
    const RecordingAudioDevice::PlayRecord& LastPlay() const { return device->plays().back(); }

    Engine engine{BOMBTAG_TEST_ASSETS};
    RecordingAudioDevice* device = nullptr;
};

const std::string plainRecords = R"(
    {"clipName": "Good", "audioClip": "Sounds/Good", "clipVolume": 0.8},
    {"clipName": "Bad", "audioClip": "Sounds/Bad", "clipVolume": 0.5, "shouldNotSpam": true})";
// The four cover the pitch cases: BeepT takes the caller's pitch and may overlap, Beep restarts,
// Hit draws its own pitch, and Both sets both switches but names no range.
const std::string pitchedRecords = R"(
    {"clipName": "BeepT", "audioClip": "Sounds/BeepT", "clipVolume": 0.9, "usingPitch": true},
    {"clipName": "Beep", "audioClip": "Sounds/Beep", "clipVolume": 0.6, "usingPitch": true, "shouldNotSpam": true},
    {"clipName": "Hit", "audioClip": "Sounds/Hit", "clipVolume": 0.7, "randomizePitch": true, "randomizeRange": 0.1},
    {"clipName": "Both", "audioClip": "Sounds/Oops", "usingPitch": true, "randomizePitch": true})";

TEST_F(AudioManagerTest, SetUpGivesEachPitchedEffectItsOwnSourceAndTheRestOneSharedSource) {
    AudioManager& manager = Manager(plainRecords + "," + pitchedRecords);
    auto sources = manager.object().GetAll<SoundSource>();
    // The two plain effects share one source and the four pitched ones own theirs, giving five
    // sources for six names.
    ASSERT_EQ(sources.size(), 1u + 4u);
    EXPECT_EQ(manager.SfxSources.size(), 6u);
    EXPECT_EQ(MatchContext::Of(engine).registry.audioManager, &manager);

    SoundSource* shared = manager.SfxSources.at("Good")->mySource.get();
    EXPECT_EQ(shared, sources[0]);
    EXPECT_EQ(manager.SfxSources.at("Bad")->mySource.get(), shared);
    // The shared source stays at full volume because each effect's volume comes with its play: 0.8
    // for Good and 0.5 for Bad.
    EXPECT_FLOAT_EQ(shared->volume, 1.0f);
    EXPECT_FLOAT_EQ(shared->pitch, 1.0f);

    std::set<SoundSource*> own;
    for (const char* name : {"BeepT", "Beep", "Hit", "Both"}) {
        const AudioManager::SfxClipsClass& record = *manager.SfxSources.at(name);
        SoundSource* source = record.mySource.get();
        ASSERT_TRUE(source) << name;
        EXPECT_NE(source, shared) << name;
        EXPECT_EQ(source->clip, record.audioClip) << name;
        EXPECT_FLOAT_EQ(source->volume, record.clipVolume) << name;
        EXPECT_FALSE(source->playOnAwake) << name;
        own.insert(source);
    }
    // The set drops duplicates, so a size of 4 proves that no two pitched effects share a source.
    EXPECT_EQ(own.size(), 4u);

    // Running some frames gives a source that plays on awake the chance to show itself.
    engine.RunFor(0.5f, 1.0f / 60.0f);
    EXPECT_TRUE(device->plays().empty());  // no source plays on its own
}

TEST_F(AudioManagerTest, PlainEffectsOverlapOnTheSharedSourceAtTheirVolumeAndIgnoreThePitch) {
    AudioManager& manager = Manager(plainRecords + "," + pitchedRecords);
    manager.PlaySfx("Good", 1.7f);
    manager.PlaySfx("Good");
    manager.PlaySfx("Bad");  // shouldNotSpam means nothing without pitch handling
    manager.PlaySfx("Bad");

    ASSERT_EQ(device->plays().size(), 4u);
    EXPECT_TRUE(device->stops().empty());
    // No frame is stepped between the requests, so all four voices must still be sounding
    // together.
    EXPECT_EQ(device->voiceCount(), 4);
    for (const auto& play : device->plays()) {
        EXPECT_TRUE(play.oneShot);
        EXPECT_FLOAT_EQ(play.pitch, 1.0f);
    }
    EXPECT_EQ(device->plays()[0].clip, "Sounds/Good");
    EXPECT_FLOAT_EQ(device->plays()[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(device->plays()[3].volume, 0.5f);
    EXPECT_FLOAT_EQ(manager.SfxSources.at("Good")->mySource->pitch, 1.0f);
}

TEST_F(AudioManagerTest, ACallersPitchCountsOnlyForItsOwnEffectAndNeverLeaksIntoTheSharedSource) {
    AudioManager& manager = Manager(plainRecords + "," + pitchedRecords);
    manager.PlaySfx("BeepT", 1.5f);
    EXPECT_EQ(LastPlay().clip, "Sounds/BeepT");
    EXPECT_FLOAT_EQ(LastPlay().pitch, 1.5f);
    EXPECT_FLOAT_EQ(LastPlay().volume, 0.9f);
    EXPECT_TRUE(LastPlay().oneShot);

    // Good comes straight after a play at 1.5, so a pitch left on the shared source would show
    // here. The next BeepT at 1.0 shows likewise that its own source does not hold on to the old
    // pitch.
    manager.PlaySfx("Good");
    EXPECT_FLOAT_EQ(LastPlay().pitch, 1.0f);
    manager.PlaySfx("BeepT", 1.0f);
    EXPECT_FLOAT_EQ(LastPlay().pitch, 1.0f);
    manager.PlaySfx("BeepT", 1.5f);
    manager.PlaySfx("BeepT", 1.5f);
    EXPECT_TRUE(device->stops().empty());  // without shouldNotSpam its plays overlap
}

TEST_F(AudioManagerTest, RandomPitchIsDrawnWithinItsRangeWhateverTheCallerPasses) {
    AudioManager& manager = Manager(pitchedRecords);
    struct Case {
        const char* name;
        float range;
    };
    // Both leaves its range out of the record, so 0.15 is what the test expects by default. The
    // caller's 3.0 lies far outside either range and would break the upper bound if it got
    // through.
    for (const Case& c : {Case{"Hit", 0.1f}, Case{"Both", 0.15f}}) {
        device->Clear();
        for (int i = 0; i < 200; ++i)
            manager.PlaySfx(c.name, 3.0f);
        // Both start values lie outside the ranges, so the first play replaces them. With no plays
        // at all, high - low would be -10 and the spread check would fail.
        float low = 10.0f, high = 0.0f;
        for (const auto& play : device->plays()) {
            low = std::min(low, play.pitch);
            high = std::max(high, play.pitch);
        }
        EXPECT_GE(low, 1.0f - c.range) << c.name;
        EXPECT_LE(high, 1.0f + c.range) << c.name;
        // For Hit the full range is 0.9 to 1.1, a width of 0.2, so the draws must span more than
        // 0.1. Draws on only one side of 1.0 could not do that.
        EXPECT_GT(high - low, c.range) << c.name;  // spread over the range, not one value
    }
}

TEST_F(AudioManagerTest, APitchedEffectThatMustNotSpamRestartsFromItsBeginning) {
    AudioManager& manager = Manager(pitchedRecords);
    manager.PlaySfx("Beep");
    manager.PlaySfx("Beep");
    ASSERT_EQ(device->plays().size(), 2u);
    for (const auto& play : device->plays()) {
        EXPECT_EQ(play.clip, "Sounds/Beep");
        EXPECT_FALSE(play.oneShot);
        EXPECT_FLOAT_EQ(play.volume, 0.6f);
    }
    // The second play stops the voice of the first, which leaves one stop on record and one voice
    // sounding.
    EXPECT_EQ(device->stops(), std::vector<VoiceId>{device->plays()[0].voice});
    EXPECT_EQ(device->voiceCount(), 1);
}

TEST_F(AudioManagerTest, ALaterRecordOfTheSameNameShadowsTheEarlierOne) {
    AudioManager& manager = Manager(R"(
        {"clipName": "Coin", "audioClip": "Sounds/CoinCollect", "usingPitch": true},
        {"clipName": "Coin", "audioClip": "Sounds/Button", "clipVolume": 0.3})");
    EXPECT_EQ(manager.object().GetAll<SoundSource>().size(), 2u);  // the shadowed record still got its source
    // The name now leads to the later, plain record, so the 1.5 is ignored and the play comes out
    // at pitch 1.0 and volume 0.3.
    manager.PlaySfx("Coin", 1.5f);
    manager.PlaySfx("Coin", 1.5f);
    ASSERT_EQ(device->plays().size(), 2u);
    for (const auto& play : device->plays()) {
        EXPECT_EQ(play.clip, "Sounds/Button");
        EXPECT_FLOAT_EQ(play.volume, 0.3f);
        EXPECT_FLOAT_EQ(play.pitch, 1.0f);
    }
}

TEST_F(AudioManagerTest, UnknownNamesEmptyListsAndRequestsBeforeSetUpAreSilent) {
    // This manager belongs to no scene object and has no records, yet a request must still return
    // quietly.
    AudioManager unattached;  // before set-up
    EXPECT_NO_THROW(unattached.PlaySfx("Beep"));

    AudioManager& empty = Manager("");
    // Without records not even the shared source is made.
    EXPECT_TRUE(empty.object().GetAll<SoundSource>().empty());
    EXPECT_NO_THROW(empty.PlaySfx("Beep"));

    AudioManager& manager = Manager(plainRecords);
    EXPECT_NO_THROW(manager.PlaySfx("Nope"));
    EXPECT_NO_THROW(manager.PlaySfx(""));
    // Both spawned managers play through the same device, so one check covers the requests to
    // each.
    EXPECT_TRUE(device->plays().empty());
}

TEST_F(AudioManagerTest, TheMainSceneHasADistinctClipForEveryEffectTheGameAsksFor) {
    LoadMainScene(engine);
    ASSERT_TRUE(MatchContext::Of(engine).registry.audioManager);
    AudioManager& manager = *MatchContext::Of(engine).registry.audioManager;
    const char* names[] = {"Beep",        "BeepT",  "Good",         "Bad",   "Explode",
                           "Oops",        "Hit",    "TriggerClick", "LeftF", "RightF",
                           "CoinCollect", "Button", "LevelSuccess", "Fart",  "LevelFail"};
    // Clip names go into a set, so its size matches the 15 effect names at the end only if no two
    // effects use the same clip.
    std::set<std::string> clips;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(manager.SfxSources.count(name));
        const AudioManager::SfxClipsClass& record = *manager.SfxSources.at(name);
        ASSERT_TRUE(record.audioClip);
        clips.insert(record.audioClip->name);
        EXPECT_GT(record.clipVolume, 0.0f);
        EXPECT_LE(record.clipVolume, 1.0f);

        // Clearing first makes the single recorded play belong to the effect under test.
        device->Clear();
        manager.PlaySfx(name, std::string(name) == "BeepT" ? 1.5f : 1.0f);
        ASSERT_EQ(device->plays().size(), 1u);
        EXPECT_EQ(device->plays()[0].clip, record.audioClip->name);
    }
    EXPECT_EQ(clips.size(), std::size(names));
    // the hand-out's last beep is heard at the pitch it asks for
    EXPECT_TRUE(manager.SfxSources.at("BeepT")->usingPitch);
    // A random pitch would override the caller's, as the Both record shows, so it must be off for
    // the 1.5 to be heard.
    EXPECT_FALSE(manager.SfxSources.at("BeepT")->randomizePitch);
    device->Clear();
    manager.PlaySfx("BeepT", 1.5f);
    EXPECT_FLOAT_EQ(device->plays()[0].pitch, 1.5f);
}

}  // namespace
