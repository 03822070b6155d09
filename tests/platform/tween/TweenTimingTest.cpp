#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Component.h"
#include "tests/platform/tween/TweenFixture.h"

using TweenTiming = TweenFixture;

TEST_F(TweenTiming, EndsInTheFrameItsDurationHasPassedWithTheDefaultEaseOnTheWay) {
    int completions = 0;
    TweenValue(10.0f, 0.5f).OnComplete([&] { ++completions; });
    // 0.5 s at 0.02 s a frame: the 25th frame after the one it was made in
    Frames(12);
    EXPECT_NEAR(value, 10.0f * EaseValue(defaultEase, 0.24f / 0.5f), 1e-3f);
    Frames(12);
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTiming, TheGameWideDefaultEaseIsOutQuad) {
    EXPECT_EQ(defaultEase, Ease::OutQuad);
    TweenValue(1.0f, 1.0f);
    Frames(25);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

namespace {
// Starts a tween during its per-frame step, as game behaviours do.
class StartsTweenOnFirstFrame : public Component {
public:
    float value = 0.0f;
    float seen = -1.0f;
    float duration = 0.0f;
    void OnFirstFrame() override {
        engine().tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, duration);
    }
    void OnFrame() override { seen = value; }
};
}  // namespace

TEST_F(TweenTiming, ATweenOfNoDurationShowsItsEndInTheFrameItWasMadeIn) {
    auto& starter = engine.scene.CreateObject("o").Add<StartsTweenOnFirstFrame>();
    engine.Step(dt);
    // made in the first-frame step, applied in the same frame's tween step
    EXPECT_EQ(starter.value, 1.0f);
}

TEST_F(TweenTiming, ATweenMadeDuringAFrameCountsItsTimeFromThatFrame) {
    auto& starter = engine.scene.CreateObject("o").Add<StartsTweenOnFirstFrame>();
    starter.duration = 0.1f;
    int frames = FramesUntil([&] { return starter.value == 1.0f; });
    // made in frame 1: 0.1 s later is frame 6
    EXPECT_EQ(frames, 6);
}

TEST_F(TweenTiming, ADelayHoldsTheValueAndTheStartIsReadWhenTheDelayEnds) {
    value = 1.0f;
    TweenValue(3.0f, 0.2f).SetDelay(0.3f).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_EQ(value, 1.0f);
    value = 2.0f;  // changed during the delay: the tween starts from here
    Frames(5);     // 0.3 s: the delay is over, the play begins
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    Frames(5);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTiming, AFromValueIsShownAtOnceEvenBehindADelay) {
    value = 5.0f;
    TweenValue(1.0f, 0.5f).SetDelay(1.0f).From(1.75f);
    EXPECT_EQ(value, 1.75f);
    Frames(40);
    EXPECT_EQ(value, 1.75f);
    Frames(34);
    EXPECT_LT(value, 1.75f);
    EXPECT_GT(value, 1.0f);
    Frames(1);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTiming, RestartLoopsReplayFromTheStartAndCompleteAfterTheLastPlay) {
    std::vector<float> seen;
    int completions = 0;
    auto handle = TweenValue(1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
    handle.OnUpdate([&] { seen.push_back(value); });
    Frames(20);
    // 0.2 0.4 0.6 0.8, then the second play from its start, ... and the end after 15 frames
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_NEAR(seen[0], 0.2f, 1e-4f);
    EXPECT_NEAR(seen[3], 0.8f, 1e-4f);
    EXPECT_NEAR(seen[4], 0.0f, 1e-4f);
    EXPECT_NEAR(seen[6], 0.4f, 1e-4f);
    EXPECT_EQ(seen[14], 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTiming, YoyoLoopsGoBackTheWayTheyCame) {
    auto handle = TweenValue(1.0f, 0.2f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Frames(5);  // half of the first play, eased
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(value, 1.0f, 1e-4f);
    Frames(5);  // half way back, on the same curve
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    EXPECT_NEAR(handle.ElapsedPercentage(), 0.75f, 1e-4f);
    EXPECT_NEAR(handle.ElapsedPercentage(false), 0.5f, 1e-4f);
    Frames(5);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTiming, EndlessLoopsNeverComplete) {
    bool completed = false;
    auto handle = TweenValue(1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    Frames(1000);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_FALSE(completed);
    // 20 s is a whole number of back-and-forths: back at the start
    EXPECT_NEAR(value, 0.0f, 1e-3f);
}

TEST_F(TweenTiming, ATweenMadeInACompletionCallbackRunsItsFullDurationFromTheNextFrame) {
    // the camera shake: up over 0.5 s, then down over 0.5 s from wherever it got to
    float shake = 0.0f;
    int done = 0;
    auto down = [&] {
        tweens.To<float>([&] { return shake; }, [&](float v) { shake = v; }, 0.0f, 0.5f).OnComplete([&] {
            ++done;
        });
    };
    tweens.To<float>([&] { return shake; }, [&](float v) { shake = v; }, 3.0f, 0.5f).OnComplete(down);
    Frames(25);
    EXPECT_EQ(shake, 3.0f);
    Frames(24);
    EXPECT_GT(shake, 0.0f);
    Frames(1);
    EXPECT_EQ(shake, 0.0f);
    EXPECT_EQ(done, 1);
}
