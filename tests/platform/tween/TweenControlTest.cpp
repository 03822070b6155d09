/*
 * Drives running tweens through Kill, Complete and Rewind, reached by handle, by id or by target,
 * and then checks what happens when a target is destroyed. A typical test makes a tween, steps
 * some frames of 0.02 s, applies the control, and often steps on past the natural end to show that
 * nothing more happens. Controls act at once, so several checks follow them with no frame in
 * between. The value, the runner and the engine come fresh from the fixture for each test.
 */
#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "tests/platform/tween/TweenFixture.h"

using TweenControl = TweenFixture;

TEST_F(TweenControl, KillLeavesTheValueWhereItIsAndCallsNothing) {
    int calls = 0;
    auto handle = TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    // 25 frames are 0.5 s of a linear 1 s tween, hence the value 0.5.
    Frames(25);
    handle.Kill();
    // Another second would carry a tween that was still alive to 1 and raise the count.
    Frames(50);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenControl, CompleteJumpsToTheEndAndCallsBackOnce) {
    int calls = 0;
    auto handle = TweenValue(1.0f, 1.0f).SetDelay(2.0f).OnComplete([&] { ++calls; });
    // No frame has run and the 2 s delay is still ahead, so Complete has to skip both the delay
    // and the play.
    handle.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(calls, 1);
    handle.Complete();
    // 4 s is longer than the delay and duration together, so a second completion would show up
    // here.
    Frames(200);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenControl, CompletingAnEndlessLoopFinishesTheCurrentPlayForwards) {
    auto handle = TweenValue(1.0f, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // 0.3 s is one play of 0.2 s and half of the next, so the value is falling. Complete still
    // lands on 1, the forward end, and not on 0 where this play was heading.
    Frames(15);  // on the way back
    handle.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenControl, RewindShowsTheStartDelayIncludedAndPlaysOnFromThere) {
    value = 2.0f;
    auto handle = TweenValue(4.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.2f);
    // 0.4 s less the 0.2 s delay is 0.2 of 0.5 s, so the value is 2 + 0.4 * 2 = 2.8.
    Frames(20);
    EXPECT_NEAR(value, 2.8f, 1e-3f);
    handle.Rewind();
    EXPECT_EQ(value, 2.0f);
    Frames(10);  // waits out its delay again
    EXPECT_EQ(value, 2.0f);
    Frames(25);
    EXPECT_EQ(value, 4.0f);
}

TEST_F(TweenControl, RewindingAndKillingAnEndlessSequenceByIdLeavesItsRestPose) {
    // how the main menu stops its hint animations: back to the start pose, then gone
    float second = 5.0f;
    tweens.Sequence()
        .Append(TweenValue(-60.0f, 0.5f))
        .Join(tweens.To<float>([&] { return second; }, [&](float v) { second = v; }, 1.15f, 0.5f)
                  .SetDelay(0.5f))
        .Append(TweenValue(-40.0f, 0.5f))
        .SetLoops(-1)
        .SetId("HoldToPlayAnimSeq");
    // 1.8 s is longer than one play, so the rewind starts from a later loop and must still find
    // the values from before the first.
    Frames(90);
    // Without this the rest pose check below could pass on a value that had never moved.
    ASSERT_NE(value, 0.0f);
    // Rewind has to come before Kill: a kill leaves the values where they are, and the id would
    // then find no tween to rewind.
    tweens.Rewind("HoldToPlayAnimSeq");
    tweens.Kill("HoldToPlayAnimSeq");
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(second, 5.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenControl, IdsPickOutTheirTweensOnly) {
    float other = 0.0f;
    int completions = 0;
    TweenValue(1.0f, 1.0f).SetId("popTextSeq").OnComplete([&] { ++completions; });
    TweenValue(1.0f, 1.0f).SetId("popTextSeq");
    tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetId("FloatIntro");
    Frames(10);
    // Both tweens sharing the id go in one call, and the count drops without a frame being
    // stepped.
    tweens.Kill("popTextSeq");
    EXPECT_EQ(tweens.activeCount(), 1u);
    tweens.Complete("FloatIntro");
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenControl, TweensOfATargetAreCompletedAndKilledByTarget) {
    SceneObject& label = engine.scene.CreateObject("label");
    SceneObject& icon = engine.scene.CreateObject("icon");
    // The scale helper records its target itself, so no SetTarget is needed here. The tween can
    // then be found through the transform or, as with the icon below, through the object that owns
    // it.
    tweens.Scale(label.transform, 1.5f, 1.0f);
    auto iconScale = tweens.Scale(icon.transform, 2.0f, 1.0f);
    Frames(5);
    tweens.CompleteTweensOf(label.transform);
    EXPECT_EQ(label.transform.localScale(), glm::vec3(1.5f));
    EXPECT_TRUE(iconScale.IsActive());
    tweens.KillTweensOf(icon);
    EXPECT_FALSE(iconScale.IsActive());
    EXPECT_LT(icon.transform.localScale().x, 2.0f);
}

TEST_F(TweenControl, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    SceneObject& coin = engine.scene.CreateObject("coin");
    int completions = 0;
    int updates = 0;
    auto shrink = tweens.Scale(coin.transform, 0.0f, 0.3f).OnComplete([&] { ++completions; });
    shrink.OnUpdate([&] { ++updates; });
    Frames(5);
    engine.scene.Destroy(coin);
    Frames(1);  // the object leaves at the end of this frame
    // Taken after the frame in which the object leaves, since the tween may still update during
    // that frame.
    int updatesBefore = updates;
    Frames(30);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(shrink.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
    // the handle stays safe to use
    shrink.SetEase(Ease::Linear).OnComplete([] {}).Complete();
    shrink.Rewind();
    // An ended tween reports 1 even though this one was cut off well before its 0.3 s were over.
    EXPECT_EQ(shrink.ElapsedPercentage(), 1.0f);
}

namespace {
struct Gain : Component {
    float amplitude = 0.0f;
};
}  // namespace

TEST_F(TweenControl, AGetterSetterTweenBoundToADestroyedComponentNeverCallsIt) {
    SceneObject& rig = engine.scene.CreateObject("rig");
    Gain& gain = rig.Add<Gain>();
    Gain* raw = &gain;  // what a game callback captures; the sanitizer catches any use after the free
    Ref<Gain> alive(gain);
    int callsAfterDeath = 0;
    // The getter reads through a bare pointer with no check of its own. SetTarget(gain) is what
    // ties the tween to the component's life; the runner can't see what the lambdas capture.
    auto shake = tweens
                     .To<float>([raw] { return raw->amplitude; },
                                [raw, alive, &callsAfterDeath](float v) {
                                    if (!alive)
                                        ++callsAfterDeath;
                                    else
                                        raw->amplitude = v;
                                },
                                3.0f, 1.0f)
                     .SetTarget(gain);
    Frames(5);
    // Only the component goes. The object stays, so completing by object afterwards must not wake
    // the tween either.
    engine.scene.Destroy(gain);
    Frames(60);
    tweens.CompleteTweensOf(rig);
    EXPECT_EQ(callsAfterDeath, 0);
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenControl, ASequenceMemberOnADestroyedTargetFallsSilentWhileTheRestPlaysOn) {
    SceneObject& finger = engine.scene.CreateObject("finger");
    int completions = 0;
    tweens.Sequence()
        .Append(tweens.LocalMoveY(finger.transform, -60.0f, 0.5f))
        .Join(TweenValue(1.0f, 1.0f))
        .OnComplete([&] { ++completions; });
    Frames(5);
    engine.scene.Destroy(finger);
    // 55 frames are 1.1 s in all, past the joined 1 s member, so the sequence completes although
    // its first member lost its target after 0.1 s.
    Frames(50);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenControl, CallbacksMayKillOrCompleteTheirOwnTween) {
    int completions = 0;
    // Declared before the tween is made because the update callback captures it by reference; it
    // is assigned before the first frame can run that callback.
    TweenHandle self;
    self = TweenValue(1.0f, 1.0f).OnUpdate([&] {
        if (value > 0.5f)
            self.Complete();
    });
    self.OnComplete([&] { ++completions; });
    auto killer = TweenValue(2.0f, 0.1f);
    // The tween has already finished when it kills itself, so the runner must cope with a kill
    // from inside its own completion call.
    killer.OnComplete([&] { killer.Kill(); });
    Frames(60);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}
