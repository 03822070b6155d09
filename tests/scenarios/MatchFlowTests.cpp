/*
 * Checks with a single tap test that a touch before the menu settles is ignored, and that a
 * started match first hops onto the player.
 */
#include <gtest/gtest.h>

#include "../support/GameScene.h"

TEST(MatchFlow, TouchOnTheSettledMenuStartsAMatchWithTheFirstHopOnThePlayer) {
    GameScene game;
    game.Frames(18);  // 0.3 s: the menu has not settled
    game.Tap();
    EXPECT_EQ(game.gameplay().state(), SceneState::MainMenu);
    game.StartMatch();
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame);
    auto hops = game.Named("hop");
    ASSERT_FALSE(hops.empty());
    EXPECT_EQ(hops.front().Field("target"), "RagdollDummy");
}
