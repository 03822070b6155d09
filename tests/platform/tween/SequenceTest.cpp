#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "tests/platform/tween/TweenFixture.h"

class SequenceTest : public TweenFixture {
protected:
    float second = 0.0f;

    ValueTweenHandle<float> TweenSecond(float end, float duration) {
        return tweens.To<float>([this] { return second; }, [this](float v) { second = v; }, end, duration);
    }
    // Two linear legs on one value: to -60 over 0.5 s, then on to -40 over 0.5 s.
    SequenceHandle TwoLegs() {
        return tweens.Sequence()
            .Append(TweenValue(-60.0f, 0.5f).SetEase(Ease::Linear))
            .Append(TweenValue(-40.0f, 0.5f).SetEase(Ease::Linear));
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsLayOutTheTimeline) {
    std::map<std::string, std::int64_t> endFrame;
    auto noteEnd = [&](std::string name) { return [&, name] { endFrame[name] = engine.clock.frameCount; }; };
    auto piece = [&](const char* name, float duration) {
        return tweens.To<float>([] { return 0.0f; }, [](float) {}, 1.0f, duration).OnComplete(noteEnd(name));
    };
    tweens.Sequence()
        .Append(piece("a", 0.2f))
        .Join(piece("b", 0.1f))
        .AppendInterval(0.2f)
        .Append(piece("c", 0.1f))
        .Insert(0.05f, piece("d", 0.1f))
        .OnComplete(noteEnd("sequence"));
    Frames(40);
    // a and b start together at 0, d at 0.05, c after a's 0.2 s and the 0.2 s interval
    EXPECT_EQ(endFrame["b"], 5);
    EXPECT_EQ(endFrame["d"], 8);
    EXPECT_EQ(endFrame["a"], 10);
    EXPECT_EQ(endFrame["c"], 25);
    EXPECT_EQ(endFrame["sequence"], 25);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(SequenceTest, AMemberReadsItsStartWhenItsTurnComes) {
    TwoLegs();
    Frames(12);
    EXPECT_NEAR(value, -28.8f, 1e-3f);
    Frames(13);
    EXPECT_NEAR(value, -60.0f, 1e-3f);
    Frames(13);
    EXPECT_NEAR(value, -49.6f, 1e-3f);
    Frames(12);
    EXPECT_EQ(value, -40.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindEveryMemberBeforeTheNextPlay) {
    int completions = 0;
    TwoLegs().SetLoops(2).OnComplete([&] { ++completions; });
    Frames(50);
    // the second play begins: back to where the first leg started
    EXPECT_NEAR(value, 0.0f, 1e-3f);
    Frames(25);
    EXPECT_NEAR(value, -60.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    Frames(25);
    EXPECT_EQ(value, -40.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheMembersBackwards) {
    TwoLegs().SetLoops(2, LoopType::Yoyo);
    Frames(50);
    EXPECT_NEAR(value, -40.0f, 1e-3f);
    Frames(12);  // a quarter of the way back: inside the second leg
    EXPECT_NEAR(value, -49.6f, 1e-3f);
    Frames(26);  // past the middle: inside the first leg
    EXPECT_NEAR(value, -28.8f, 1e-3f);
    Frames(12);
    EXPECT_NEAR(value, 0.0f, 1e-3f);
}

TEST_F(SequenceTest, TheSequenceDelayComesOnceAndMemberDelaysComeEveryPlay) {
    // the finger of the hold-to-play hint: the sequence waits 0.5 s once, its joined turn waits 0.5 s each
    // play
    tweens.Sequence()
        .Append(TweenValue(1.0f, 0.5f).SetEase(Ease::Linear))
        .Join(TweenSecond(1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f))
        .SetDelay(0.5f)
        .SetLoops(-1);
    Frames(45);  // 0.9 s: the first member is at 0.4 s, the joined one still waits
    EXPECT_NEAR(value, 0.8f, 1e-3f);
    EXPECT_EQ(second, 0.0f);
    Frames(18);  // 1.26 s
    EXPECT_NEAR(second, 0.52f, 1e-3f);
    Frames(25);  // 1.76 s: second play, 0.26 s in: the joined member is back at its start, waiting
    EXPECT_NEAR(value, 0.52f, 1e-3f);
    EXPECT_EQ(second, 0.0f);
    Frames(25);  // 2.26 s
    EXPECT_NEAR(second, 0.52f, 1e-3f);
}

TEST_F(SequenceTest, BuildingMistakesThrow) {
    auto started = tweens.Sequence().Append(TweenValue(1.0f, 1.0f));
    Frames(1);
    EXPECT_THROW(started.Append(TweenValue(2.0f, 1.0f)), std::logic_error);
    EXPECT_THROW(tweens.Sequence().Append(TweenValue(1.0f, 1.0f).SetLoops(-1)), std::logic_error);

    auto member = TweenValue(1.0f, 1.0f);
    tweens.Sequence().Append(member);
    EXPECT_THROW(tweens.Sequence().Append(member), std::logic_error);

    auto running = TweenValue(1.0f, 1.0f);
    Frames(1);
    EXPECT_THROW(tweens.Sequence().Append(running), std::logic_error);
}

TEST_F(SequenceTest, MembersCannotBeControlledOnTheirOwn) {
    auto member = TweenValue(1.0f, 1.0f).SetEase(Ease::Linear);
    auto sequence = tweens.Sequence().Append(member);
    Frames(25);
    member.Kill();
    member.Complete();
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_TRUE(member.IsActive());
    sequence.Kill();
    EXPECT_FALSE(member.IsActive());
}
