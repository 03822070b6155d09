#include <gtest/gtest.h>

#include <string>

#include "../support/GameScene.h"

namespace {
struct CoinCase {
    const char* name;
    bool byBot;
};

class CoinPickUp : public ::testing::TestWithParam<CoinCase> {};

// A character touches a coin with its body and its touch volume; the coin counts once, whoever takes it.
TEST_P(CoinPickUp, ACoinRunThroughCountsOnceForTheMatch) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject* coin = game.engine.scene.FindNamed("Coin1");
    ASSERT_NE(coin, nullptr);
    glm::vec3 at = coin->transform.position();
    SceneObject& runner = GetParam().byBot ? game.BotObject(0) : game.Player();
    int before = game.gameplay().coinsThisMatch();

    // Through the coin in small steps, as a run would go.
    for (float x = -1.5f; x <= 1.5f; x += 0.05f) {
        GameScene::Place(runner, {at.x + x, 0.2f, at.z});
        game.Frames(1);
    }
    game.Seconds(0.5);
    EXPECT_EQ(game.gameplay().coinsThisMatch(), before + 1);
    EXPECT_FALSE(game.engine.scene.FindNamed("Coin1")) << "the coin shrinks away";
}

INSTANTIATE_TEST_SUITE_P(Runners, CoinPickUp,
                         ::testing::Values(CoinCase{"Player", false}, CoinCase{"Bot", true}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
