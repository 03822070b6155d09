#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"

// An engine stepped at 50 frames a second (0.02 s, which sums without drift worth speaking of), with a
// float the tweens can drive.
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float dt = 0.02f;

    Engine engine{BOMBTAG_TEST_ASSETS};
    TweenRunner& tweens = engine.tweens;
    float value = 0.0f;

    ValueTweenHandle<float> TweenValue(float end, float duration) {
        return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(dt);
    }
    // Frames stepped until `done` holds, or -1 after `limit` frames.
    int FramesUntil(const std::function<bool()>& done, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            engine.Step(dt);
            if (done())
                return i;
        }
        return -1;
    }
};
