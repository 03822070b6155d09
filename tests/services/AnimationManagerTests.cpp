/*
 * Checks how AnimationManager runs delayed actions and tracks tagged ones in activeCoroutines.
 * Each test queues calls, most often steps a private engine in frames of 0.02 s, and reads the
 * counter to see what ran. A tag holds one entry, which a later call under it takes over.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "services/AnimationManager.h"

namespace {
class AnimationManagerTest : public ::testing::Test {
protected:
    Engine engine{"."};
    AnimationManager& manager = engine.scene.CreateObject("AnimationManager").Add<AnimationManager>();
    int ran = 0;
    std::function<void()> Count() {
        return [this] { ++ran; };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(0.02f);
    }
};

TEST_F(AnimationManagerTest, ZeroOrNegativeDelayRunsBeforeCallAfterReturns) {
    manager.CallAfter(Count(), 0.0f);
    manager.CallAfter(Count(), -1.0f);
    EXPECT_EQ(ran, 2);
}

TEST_F(AnimationManagerTest, PositiveDelayRunsOnceWhenDue) {
    manager.CallAfter(Count(), 0.1f);
    // Four frames make 0.08 s, short of the 0.1 s delay; the fifth reaches it.
    Frames(4);
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
    Frames(20);
    EXPECT_EQ(ran, 1);
}

TEST_F(AnimationManagerTest, EmptyActionStillClearsItsTagWhenDue) {
    manager.CallAfter(nullptr, 0.1f, 4);
    EXPECT_TRUE(manager.activeCoroutines.contains(4));
    Frames(5);
    EXPECT_FALSE(manager.activeCoroutines.contains(4));
}

TEST_F(AnimationManagerTest, StopCallStopsOnlyTheLatestCallUnderATag) {
    manager.CallAfter(Count(), 0.2f, 1);
    // Adding 10 tells the two actions apart: a total of 1 means only the first ran, 11 means both
    // did.
    manager.CallAfter([this] { ran += 10; }, 0.2f, 1);
    manager.StopCall(1);
    Frames(20);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(manager.activeCoroutines.contains(1));
}

TEST_F(AnimationManagerTest, EarlierCallUnderTheSameTagRemovesTheEntrySoTheLaterCannotBeStopped) {
    manager.CallAfter(Count(), 0.1f, 1);
    manager.CallAfter([this] { ran += 10; }, 0.3f, 1);
    // Six frames make 0.12 s, so the first call has run and the second, due at 0.3 s, is still
    // waiting.
    Frames(6);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(manager.activeCoroutines.contains(1));
    manager.StopCall(1);
    Frames(20);
    EXPECT_EQ(ran, 11);
}

TEST_F(AnimationManagerTest, TaggedImmediateCallLeavesItsSpentHandleBehind) {
    manager.CallAfter(Count(), 0.0f, 2);
    EXPECT_EQ(ran, 1);
    ASSERT_TRUE(manager.activeCoroutines.contains(2));
    manager.StopCall(2);
    EXPECT_FALSE(manager.activeCoroutines.contains(2));
    EXPECT_EQ(ran, 1);
}

TEST_F(AnimationManagerTest, StopCallAfterTheActionRanFindsNothing) {
    manager.CallAfter(Count(), 0.1f, 3);
    Frames(10);
    manager.StopCall(3);
    // Tag 99 was never used, so stopping it must be harmless too.
    manager.StopCall(99);
    EXPECT_EQ(ran, 1);
}
}  // namespace
