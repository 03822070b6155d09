#include <gtest/gtest.h>

#include <string>

#include "../support/GameScene.h"
#include "characters/CharAnimator.h"
#include "platform/anim/AnimationController.h"

namespace {
struct StunCase {
    const char* name;
    bool playerReceives;
};

class ReceiverStun : public ::testing::TestWithParam<StunCase> {};

// The receiver of a pass is stunned; while it is, every ordinary request is refused and leaves nothing
// behind that could fire later; the Idle with interrupt at its end lets the running requests through again.
TEST_P(ReceiverStun, OnlyTheIdleWithInterruptEndsTheStun) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& player = game.Player();
    SceneObject& bot = game.BotObject(0);
    SceneObject& giver = GetParam().playerReceives ? bot : player;
    SceneObject& receiver = GetParam().playerReceives ? player : bot;
    ASSERT_TRUE(game.GiveBombTo(giver));
    game.Seconds(1.6);
    GameScene::PlaceBeside(receiver, giver);
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().bombCarrier == &receiver; }, 0.2));
    double stunned = game.engine.clock.time;
    GameScene::Place(giver, {-6.0f, 0.2f, -6.0f});
    game.Frames(2);

    CharAnimator& animator = *receiver.Get<CharAnimator>();
    AnimationController& controller = *animator.animator;
    ASSERT_EQ(animator.current(), Animation::Stun);
    EXPECT_TRUE(controller.GetCurrentStateInfo().IsName("Stunned"));

    for (Animation ordinary : {Animation::RunWithBomb, Animation::RunWithoutBomb, Animation::Idle,
                               Animation::Dance, Animation::Hit, Animation::GetHit}) {
        animator.SetAnimation(ordinary, -1, true, false);
        EXPECT_EQ(animator.current(), Animation::Stun) << static_cast<int>(ordinary);
    }
    // Nothing those requests left behind fires later.
    game.Frames(5);
    EXPECT_TRUE(controller.GetCurrentStateInfo().IsName("Stunned"));

    // The player's finger is down all along, so both characters want to run the moment they can.
    glm::vec2 centre{240.0f, 300.0f};
    game.engine.input.Push(InputEvent::PointerDown(centre));
    game.Frames(1);
    game.engine.input.Push(InputEvent::PointerMove(centre + glm::vec2(1.0f, 120.0f)));
    game.RunTo(stunned + 0.95);
    EXPECT_EQ(animator.current(), Animation::Stun);
    EXPECT_TRUE(controller.GetCurrentStateInfo().IsName("Stunned"));

    game.RunTo(stunned + 1.1);
    EXPECT_EQ(animator.current(), Animation::RunWithBomb);
    EXPECT_TRUE(controller.GetCurrentStateInfo().IsName("RunningWBomb"));
}

INSTANTIATE_TEST_SUITE_P(Receivers, ReceiverStun,
                         ::testing::Values(StunCase{"Bot", false}, StunCase{"Player", true}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
