/*
 * Plays whole matches through GameScene and puts in events at awkward moments: an H press with no
 * bomb about, presses around the countdown's own blast, a dead body touching the bomb, extra taps
 * on the result buttons. The checks read two sources, the list of recorded events and the live
 * game state. Several tests take a count or a time just before the disturbance, so that only what
 * follows it is judged.
 */
#include <gtest/gtest.h>

#include <string>

#include "../support/GameScene.h"
#include "platform/analytics/MemoryAnalytics.h"
#include "platform/ui/UiRect.h"

namespace {
// Runs one frame after queuing the key, so a caller can check the outcome straight away. Game time
// moves on by that frame with each call.
void PressH(GameScene& game) {
    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
}

// Field values are compared as text, so the "3" of the hand-out countdown is looked up as a
// string.
int Count(const GameScene& game, const std::string& event, const std::string& key, const std::string& value) {
    int n = 0;
    for (const auto& e : game.Named(event)) {
        if (e.Field(key) == value)
            ++n;
    }
    return n;
}

TEST(DeveloperKey, HWithNoBombInTheSceneDoesNothing) {
    GameScene game;
    game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; });
    PressH(game);
    EXPECT_TRUE(game.Named("explode").empty());
    EXPECT_EQ(game.gameplay().state(), SceneState::MainMenu);

    // Between a blast and the next hand-out there is no bomb either.
    game.StartHeldMatch();
    ASSERT_TRUE(game.GiveBombTo(game.BotObject(0)));
    PressH(game);
    ASSERT_EQ(game.Named("explode").size(), 1u);
    game.Seconds(0.5);
    // Guards the second press: it proves something only if the first blast has really left the
    // scene without a bomb.
    ASSERT_FALSE(game.gameplay().bomb);
    PressH(game);
    game.Seconds(0.5);
    EXPECT_EQ(game.Named("explode").size(), 1u);
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame);
    EXPECT_EQ(game.Bots().size(), 1u);
}

// H held down over the frames around the countdown's own explosion, so it comes both just before and
// just after it: the bomb goes off once.
TEST(DeveloperKey, ABombNeverExplodesTwice) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& carrier = game.BotObject(0);
    ASSERT_TRUE(game.GiveBombTo(carrier));
    double pickedUp = game.engine.clock.time;
    game.RunTo(pickedUp + 9.95);
    // PressH itself moves the clock, which is what ends this loop. The presses run from just
    // before the 10 s mark to just after it.
    while (game.engine.clock.time < pickedUp + 10.1)
        PressH(game);

    EXPECT_EQ(game.Named("explode").size(), 1u);
    EXPECT_EQ(Count(game, "sfx", "name", "Explode"), 1);
    EXPECT_EQ(Count(game, "pop_text", "text", "BOMB EXPLODED!"), 1);
    EXPECT_EQ(game.Named("kill").size(), 1u);
    // Taken after the blast, so a blast that scheduled two hand-outs would show up as a rise of
    // two.
    int handOuts = Count(game, "pop_text", "text", "3");
    game.Seconds(2.5);
    EXPECT_EQ(Count(game, "pop_text", "text", "3"), handOuts + 1) << "one next hand-out, not two";
}

TEST(DeveloperKey, HDuringTheFirstHandOutTakesOutTheBotUnderTheBombAndPlayGoesOn) {
    GameScene game;
    game.StartMatch();
    // The name is copied now because a killed bot's object is renamed "dead".
    std::string underBomb = game.BotObject(0).name;
    ASSERT_TRUE(game.RunUntil([&] { return game.Named("hop").size() == 2; }, 2.0));
    ASSERT_EQ(game.Named("hop").back().Field("target"), underBomb);
    PressH(game);
    ASSERT_EQ(game.Named("kill").size(), 1u);
    EXPECT_EQ(game.Named("kill").front().Field("who"), underBomb);
    EXPECT_EQ(game.Bots().size(), 1u);
    double blast = game.TimeOf("explode");

    // The next hand-out visits the player and the bot left, and lets everyone go again.
    ASSERT_TRUE(game.RunUntil([&] { return game.Named("release").size() == 1; }, 6.0));
    // Index 0 is looked up again after the kill and now means the surviving bot. Hops should
    // alternate: 0 the player, 1 the bot, 2 the player again.
    std::vector<std::string> order{game.Player().name, game.BotObject(0).name};
    std::size_t i = 0;
    for (const auto& hop : game.Named("hop")) {
        if (hop.time > blast) {
            EXPECT_EQ(hop.Field("target"), order[i % order.size()]) << "hop " << i;
            ++i;
        }
    }
    // Keeps the loop above from passing on too few hops; six means three full rounds of the two
    // characters.
    EXPECT_GE(i, 6u);
    EXPECT_TRUE(game.Player().Get<CharMovement>()->canMove);
    for (Bot* bot : game.Bots())
        EXPECT_FALSE(bot->object().Get<NavAgent>()->isStopped);
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame);
}

TEST(DeadBodies, ABlownUpBotNeitherPicksUpNorReceivesTheBomb) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& body = game.BotObject(0);
    ASSERT_TRUE(game.GiveBombTo(body));
    PressH(game);
    ASSERT_EQ(body.name, "dead");
    game.Seconds(0.5);
    GameScene::Place(body, {-2.0f, 0.2f, 2.0f});  // the thrown body, put back on the ground

    ASSERT_TRUE(game.RunUntilReleased());
    // The release has set the living bot free, so it is held again lest it reach the bomb before
    // the body does.
    game.HoldBots();
    SceneObject& bomb = *game.gameplay().bomb;
    bomb.transform.SetPosition(body.transform.position() + glm::vec3(0.0f, 0.9f, 0.0f));
    game.Frames(6);
    EXPECT_FALSE(game.gameplay().bombCarrier) << "a dead body takes no bomb";

    SceneObject& player = game.Player();
    ASSERT_TRUE(game.GiveBombTo(player));
    // A living bot does receive the bomb after this same wait in the blast countdown test, so what
    // differs here is that the receiver is dead.
    game.Seconds(1.6);
    GameScene::PlaceBeside(body, player);
    game.Frames(6);
    EXPECT_EQ(game.gameplay().bombCarrier, &player) << "nor is it passed one";
}

TEST(ResultButtons, AResultButtonPressedTwiceEndsTheMatchOnce) {
    GameScene game;
    game.StartHeldMatch();
    GameScene::Place(game.Player(), {30.0f, 0.5f, 0.0f});
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::FailLevel; }, 6.0));
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().buttonsArmed(); }, 3.0));
    auto& analytics = dynamic_cast<MemoryAnalytics&>(*game.engine.analytics);
    // The baselines are read with the fail screen already up, so the loss and the analytics event
    // must come from the button press, not from the screen appearing.
    std::size_t reported = analytics.events().size();
    std::size_t built = game.Named("level_built").size();
    int losses = game.preferences().GetLoseCount();

    SceneObject* screen = game.engine.scene.FindNamed("LevelFailedSection");
    ASSERT_NE(screen, nullptr);
    auto centreOf = [&](const char* name) {
        return screen->transform.Child(name)->object().Get<UiRect>()->screenRect().center();
    };
    // Both centres are worked out before the first tap, since that tap ends the match the screen
    // belongs to.
    glm::vec2 again = centreOf("ButtonRewarded");
    glm::vec2 next = centreOf("ButtonNormal");
    game.Tap(again);
    game.Tap(again);
    game.Tap(next);
    game.Seconds(1.0);

    EXPECT_EQ(analytics.events().size(), reported + 1) << "one level-finished event";
    EXPECT_EQ(game.preferences().GetLoseCount(), losses + 1);
    EXPECT_EQ(Count(game, "sfx", "name", "Button"), 1);
    EXPECT_EQ(game.Named("level_built").size(), built + 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }, 3.0));
    EXPECT_EQ(game.gameplay().state(), SceneState::MainMenu);
    EXPECT_EQ(game.Bots().size(), 2u) << "the level is built afresh";
}
}  // namespace
