#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "characters/BombZoneController.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace {
constexpr float frame = 1.0f / 60.0f;

struct Sample {
    double t;
    float green;  // white has 1, pure red 0
    float scale;
};

// The zone of a 10 s fuse and a radius of 3, sampled every frame from its start.
std::vector<Sample> RunZone(double seconds) {
    Engine engine{BOMBTAG_TEST_ASSETS};
    SceneObject& zone = engine.scene.CreateObject("BombZone");
    auto& controller = zone.Add<BombZoneController>();
    auto& sprite = engine.scene.CreateObject("Sprite", &zone.transform).Add<SpriteRenderer>();
    controller.ZoneStart(10.0f, 3.0f);
    EXPECT_FLOAT_EQ(zone.transform.localScale().x, 0.1f) << "the start size applies at once";
    std::vector<Sample> samples;
    while (engine.clock.time < seconds) {
        engine.Step(frame);
        samples.push_back({engine.clock.time, sprite.color.g, zone.transform.localScale().x});
        EXPECT_FLOAT_EQ(sprite.color.g, sprite.color.b) << "only ever between white and red";
        EXPECT_FLOAT_EQ(sprite.color.r, 1.0f);
    }
    return samples;
}

// How often the colour turns back between two times: the number of half periods of a flash.
int Turns(const std::vector<Sample>& samples, double from, double to) {
    int turns = 0;
    int direction = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].t < from || samples[i].t > to)
            continue;
        float step = samples[i].green - samples[i - 1].green;
        int now = step > 1e-4f ? 1 : (step < -1e-4f ? -1 : 0);
        if (now != 0 && direction != 0 && now != direction)
            ++turns;
        if (now != 0)
            direction = now;
    }
    return turns;
}

float MinGreen(const std::vector<Sample>& samples, double from, double to) {
    float least = 1.0f;
    for (const Sample& s : samples) {
        if (s.t >= from && s.t <= to)
            least = std::min(least, s.green);
    }
    return least;
}

float MaxGreen(const std::vector<Sample>& samples, double from, double to) {
    float most = 0.0f;
    for (const Sample& s : samples) {
        if (s.t >= from && s.t <= to)
            most = std::max(most, s.green);
    }
    return most;
}
}  // namespace

TEST(BombZone, GrowsOverTheFuseAndFlashesFasterInThreeSteps) {
    std::vector<Sample> zone = RunZone(10.5);

    // White and growing until 55 % of the fuse.
    EXPECT_FLOAT_EQ(MinGreen(zone, 0.0, 5.49), 1.0f);
    double firstRed = 0.0;
    for (const Sample& s : zone) {
        if (s.green < 1.0f) {
            firstRed = s.t;
            break;
        }
    }
    EXPECT_GE(firstRed, 5.5 - 1e-6);
    EXPECT_LT(firstRed, 5.5 + 2 * frame);

    // Slow flashing, 0.25 s per half period, over the whole range between white and red.
    EXPECT_LT(MinGreen(zone, 5.6, 7.45), 0.05f);
    EXPECT_GT(MaxGreen(zone, 5.9, 7.45), 0.95f);
    int slow = Turns(zone, 5.6, 7.45);  // 1.85 s: about 7 half periods
    EXPECT_GE(slow, 6);
    EXPECT_LE(slow, 8);

    // From 75 %: white at once, then fast flashing, 0.125 s per half period.
    for (const Sample& s : zone) {
        if (s.t >= 7.5 - 1e-6) {
            EXPECT_GT(s.green, 0.8f) << "restarted from white at " << s.t;
            break;
        }
    }
    int fast = Turns(zone, 7.6, 9.7);  // 2.1 s: about 16 half periods
    EXPECT_GE(fast, 15);
    EXPECT_LE(fast, 18);
    // frames sample a half period of 7.5 frames, so the extremes are met to within a frame's step
    EXPECT_LT(MinGreen(zone, 7.6, 9.7), 0.1f);
    EXPECT_GT(MaxGreen(zone, 7.6, 9.7), 0.9f);

    // From 97.5 %: solid red, and it stays red once the growth is over.
    EXPECT_LT(MaxGreen(zone, 9.75 + 0.05 + 2 * frame, 10.5), 1e-4f);
    EXPECT_GT(MaxGreen(zone, 9.6, 9.75 - 1e-6), 0.0f) << "not yet solid just before";

    // The growth is linear from 0.1 to the radius.
    for (const Sample& s : zone) {
        if (s.t <= 10.0) {
            EXPECT_NEAR(s.scale, 0.1f + 2.9f * static_cast<float>(s.t) / 10.0f, 0.01f) << "at " << s.t;
        }
    }
    EXPECT_FLOAT_EQ(zone.back().scale, 3.0f);
}
