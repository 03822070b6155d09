#include <gtest/gtest.h>

#include <algorithm>

#include "../support/GameScene.h"

namespace {
void PressH(GameScene& game) {
    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
}

// Released over a character that stands still, the bomb drops onto its head: that character has it.
TEST(DroppedBomb, ABombThatLandsOnAHeadIsPickedUp) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& bot = game.BotObject(0);
    SceneObject& bomb = *game.gameplay().bomb;
    bomb.transform.SetPosition(bot.transform.position() + glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(game.RunUntil([&] { return game.gameplay().bombCarrier == &bot; }, 2.0));
}

// A blown-up bot stays in the level as a body; it must not stand in the living's way as something they
// step round that is not there.
TEST(DeadBodies, TheLivingWalkThroughTheSpotWhereABotWasBlownUp) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& victim = game.BotObject(0);
    GameScene::Place(victim, {0.0f, 0.2f, 0.0f});
    game.Frames(2);
    ASSERT_TRUE(game.GiveBombTo(victim));
    PressH(game);
    ASSERT_EQ(victim.name, "dead");
    game.Frames(2);

    // A living bot sent straight across that spot, its own choice of target set aside.
    Bot& walker = *game.Bots().front();
    walker.enabled = false;
    NavAgent& agent = *walker.object().Get<NavAgent>();
    GameScene::Place(walker.object(), {-4.0f, 0.2f, 0.0f});
    // the player's body is one the living steer round: out of this walk's way
    GameScene::Place(game.Player(), {-6.0f, 0.2f, -6.0f});
    game.Frames(2);
    agent.isStopped = false;
    agent.SetDestination({4.0f, 0.2f, 0.0f});
    float closest = 100.0f;
    for (int i = 0; i < 240; ++i) {
        game.Frames(1);
        glm::vec3 at = walker.transform().position();
        closest = std::min(closest, glm::length(glm::vec2(at.x, at.z)));
    }
    EXPECT_LT(closest, 0.2f);
    EXPECT_GT(walker.transform().position().x, 3.5f);
}
}  // namespace
