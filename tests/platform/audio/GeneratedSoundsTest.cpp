#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/SoundClip.h"

namespace {

// Every effect the game asks for by name, and the bomb's fuse.
const char* const soundNames[] = {
    "Beep",  "BeepT",  "Good",        "Bad",    "Explode",      "Oops", "Hit",       "TriggerClick",
    "LeftF", "RightF", "CoinCollect", "Button", "LevelSuccess", "Fart", "LevelFail", "Fuse"};

class GeneratedSoundsTest : public testing::Test {
protected:
    std::shared_ptr<SoundClip> Load(const std::string& name) {
        return assets.Load<SoundClip>("Sounds/" + name);
    }
    static float Sample(const SoundClip& clip, std::size_t i) { return clip.samples[i] / 32768.0f; }

    ComponentRegistry registry;
    AssetStore assets{BOMBTAG_TEST_ASSETS, registry};
};

TEST_F(GeneratedSoundsTest, EachIsShortCleanAndNeitherSilentNorClipped) {
    for (const char* name : soundNames) {
        SCOPED_TRACE(name);
        auto clip = Load(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_LE(clip->length(), 1.6f);
        float peak = 0.0f;
        float biggestStep = 0.0f;
        for (std::size_t i = 0; i < clip->samples.size(); ++i) {
            peak = std::max(peak, std::abs(Sample(*clip, i)));
            if (i > 0)
                biggestStep = std::max(biggestStep, std::abs(Sample(*clip, i) - Sample(*clip, i - 1)));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.95f);
        float first = Sample(*clip, 0);
        float last = Sample(*clip, clip->samples.size() - 1);
        if (std::string(name) == "Fuse") {
            // it loops: the jump from its end back to its start is no bigger than any step inside it
            EXPECT_LE(std::abs(first - last), biggestStep);
        } else {
            // a sound that starts or stops away from silence clicks
            EXPECT_LT(std::abs(first), 0.002f);
            EXPECT_LT(std::abs(last), 0.002f);
        }
    }
}

TEST_F(GeneratedSoundsTest, NoTwoSoundAlike) {
    // Normalised correlation over the common length: a copy, or a copy at another loudness, scores 1.
    std::vector<std::shared_ptr<SoundClip>> clips;
    for (const char* name : soundNames)
        clips.push_back(Load(name));
    for (std::size_t a = 0; a < clips.size(); ++a) {
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            std::size_t n = std::min(clips[a]->samples.size(), clips[b]->samples.size());
            double ab = 0.0, aa = 0.0, bb = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                double x = Sample(*clips[a], i), y = Sample(*clips[b], i);
                ab += x * y;
                aa += x * x;
                bb += y * y;
            }
            double similarity = ab / std::sqrt(aa * bb + 1e-12);
            bool sameLength = clips[a]->samples.size() == clips[b]->samples.size();
            EXPECT_LT(std::abs(similarity), sameLength ? 0.9 : 0.95)
                << soundNames[a] << " and " << soundNames[b];
        }
    }
}

}  // namespace
