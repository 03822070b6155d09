/*
 * Plays staged matches in which one character hands the bomb to another by touch, and checks when
 * such a touch counts. The tests give the bomb out directly, note the clock as the moment of
 * receipt, then run to fixed offsets from it and place characters side by side or apart. Two
 * timers run from receipt: a 1.5 s wait before the bomb can be passed on, and a 1 s stun of a
 * receiver who got it by a pass. A touch has to begin after the wait to pass the bomb, so the
 * tests part the characters before trying again.
 */
#include <gtest/gtest.h>

#include <string>

#include "../support/GameScene.h"

namespace {
const glm::vec3 corners[] = {{-6.0f, 0.2f, 6.0f}, {6.0f, 0.2f, 6.0f}, {6.0f, 0.2f, -6.0f}};

// Counts the carrier changes marked as passes, so the direct hand-out by GiveBombTo, which the
// tests expect to leave this at 0, is told apart from a touch.
int Passes(const GameScene& game) {
    int passes = 0;
    for (const auto& e : game.Named("carrier")) {
        if (e.Field("by") == "pass")
            ++passes;
    }
    return passes;
}

// Who carries and who is touched, by index: 0 the player, k the bot at position k - 1.
struct PassCase {
    const char* name;
    int carrier;
    int receiver;
};

class PassCooldown : public ::testing::TestWithParam<PassCase> {
protected:
    static SceneObject& Character(GameScene& game, int index) {
        return index == 0 ? game.Player() : game.BotObject(static_cast<std::size_t>(index - 1));
    }
};

TEST_P(PassCooldown, ATouchAt1Point4SecondsAfterReceivingIsRefusedAndOneAt1Point6Passes) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& carrier = Character(game, GetParam().carrier);
    SceneObject& receiver = Character(game, GetParam().receiver);
    glm::vec3 home = receiver.transform.position();
    ASSERT_TRUE(game.GiveBombTo(carrier));
    double received = game.engine.clock.time;

    // Three frames of touch from 1.4 s end at about 1.45 s, still inside the 1.5 s wait.
    game.RunTo(received + 1.4);
    GameScene::PlaceBeside(receiver, carrier);
    game.Frames(3);
    EXPECT_EQ(game.gameplay().bombCarrier, &carrier) << "refused before 1.5 s";
    EXPECT_EQ(Passes(game), 0);
    // The refused touch has to end here: one that lasts past 1.5 s would not pass, and the second
    // half would fail for the wrong reason.
    GameScene::Place(receiver, home);
    game.Frames(2);

    game.RunTo(received + 1.6);
    GameScene::PlaceBeside(receiver, carrier);
    game.Frames(3);
    EXPECT_EQ(game.gameplay().bombCarrier, &receiver);
    ASSERT_EQ(Passes(game), 1);
    // Who carries is held by the manager and by both characters' collecters, and reported in the
    // last event; all of them must agree after a pass.
    EXPECT_EQ(game.Named("carrier").back().Field("who"), receiver.name);
    EXPECT_EQ(receiver.Get<CharCollecter>()->activeBomb, game.gameplay().bomb);
    EXPECT_FALSE(carrier.Get<CharCollecter>()->activeBomb);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PassCooldown,
                         ::testing::Values(PassCase{"PlayerToBot", 0, 1}, PassCase{"BotToPlayer", 1, 0},
                                           PassCase{"BotToBot", 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PassContact, ATouchThatBeganBeforeTheCarrierWasReadyNeverPassesButTheNextTouchDoes) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& player = game.Player();
    SceneObject& bot = game.BotObject(0);
    glm::vec3 home = bot.transform.position();
    ASSERT_TRUE(game.GiveBombTo(player));
    double received = game.engine.clock.time;

    // The touch begins at 1.0 s and is held to 2.0 s, half a second beyond the wait, so the
    // refusal is due to when it began.
    game.RunTo(received + 1.0);
    GameScene::PlaceBeside(bot, player);
    game.RunTo(received + 2.0);
    EXPECT_EQ(game.gameplay().bombCarrier, &player) << "pressed together through the end of the cooldown";
    EXPECT_EQ(player.Get<CharCollecter>()->bombCounter, -1.0f);

    // Parting for three frames ends the old contact, so the next placement counts as a new touch.
    GameScene::Place(bot, home);
    game.Frames(3);
    GameScene::PlaceBeside(bot, player);
    game.Frames(3);
    EXPECT_EQ(game.gameplay().bombCarrier, &bot);
}

TEST(PassReceiver, ABotThatReceivesTheBombStandsStillForOneSecondAndCannotPassBackBefore1Point5) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& player = game.Player();
    Bot& bot = *game.Bots().front();
    NavAgent& agent = *bot.object().Get<NavAgent>();
    ASSERT_TRUE(game.GiveBombTo(player));
    // Waiting 1.6 s puts the player past the 1.5 s wait, so the touch below passes the bomb within
    // 0.2 s.
    game.Seconds(1.6);

    bot.EnableAgent();
    GameScene::PlaceBeside(bot.object(), player);
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().bombCarrier == &bot.object(); }, 0.2));
    double received = game.engine.clock.time;
    // The player steps away: a free carrier would chase at once.
    GameScene::Place(player, {0.0f, 0.205f, -6.0f});
    game.Frames(1);
    glm::vec3 stunnedAt = bot.transform().position();

    // 0.95 s and 1.05 s bracket the end of the stun, three frames of 1/60 s to either side.
    game.RunTo(received + 0.95);
    EXPECT_TRUE(agent.isStopped);
    EXPECT_LT(glm::distance(bot.transform().position(), stunnedAt), 0.01f);
    game.RunTo(received + 1.05);
    EXPECT_FALSE(agent.isStopped) << "navigation resumes after exactly 1 s";

    // Back in touch at 1.2 s: too early to pass back.
    GameScene::Place(player, bot.transform().position() - glm::vec3(0.9f, 0.0f, 0.0f));
    game.RunTo(received + 1.3);
    EXPECT_EQ(game.gameplay().bombCarrier, &bot.object());
    game.RunTo(received + 2.5);
    EXPECT_GT(glm::distance(bot.transform().position(), stunnedAt), 0.3f) << "the carrier chases";
}

TEST(PassReceiver, ThePlayerWhoReceivesTheBombCannotSteerForOneSecond) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& player = game.Player();
    SceneObject& bot = game.BotObject(0);
    auto& movement = *player.Get<CharMovement>();
    ASSERT_TRUE(game.GiveBombTo(bot));
    game.Seconds(1.6);

    GameScene::PlaceBeside(bot, player);
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().bombCarrier == &player; }, 0.2));
    double received = game.engine.clock.time;
    // The bot is moved off to a corner so that it neither pushes the player nor stays in touch
    // while the distance moved is measured.
    GameScene::Place(bot, corners[0]);
    glm::vec3 stunnedAt = player.transform.position();

    // The finger goes down and drags up the screen while the stun lasts.
    glm::vec2 centre{240.0f, 300.0f};
    game.engine.input.Push(InputEvent::PointerDown(centre));
    game.Frames(1);
    game.engine.input.Push(InputEvent::PointerMove(centre + glm::vec2(1.0f, 120.0f)));
    game.Frames(1);
    // The touch is registered during the stun even though the player may not move yet.
    EXPECT_TRUE(movement.isTouching);

    game.RunTo(received + 0.95);
    EXPECT_FALSE(movement.canMove);
    EXPECT_LT(glm::distance(player.transform.position(), stunnedAt), 0.05f);
    // The same drag is still held, so half a second after the stun the player has moved without a
    // new touch.
    game.RunTo(received + 1.5);
    EXPECT_TRUE(movement.canMove);
    EXPECT_GT(glm::distance(player.transform.position(), stunnedAt), 1.0f) << "steering again after 1 s";
}
}  // namespace
