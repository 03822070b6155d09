/*
 * Throws characters off the arena or onto a trap and checks that the level is lost, judging by the
 * logged events, the gameplay state and the screen shown. Each test starts a match with its bots
 * held, then places by hand the characters it is about and runs the clock until the outcome shows.
 * The fall cases bracket the height of -10, one test lets a bomb tick on after the player is out,
 * and the last gives player and bot the same trap.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/GameScene.h"
#include "platform/physics/BoxCollider.h"

namespace {
// Searches the whole log since the scene began, so it tells that a sound was played at some time,
// not when or how often.
bool Played(const GameScene& game, const std::string& sound) {
    for (const auto& e : game.Named("sfx")) {
        if (e.Field("name") == sound)
            return true;
    }
    return false;
}

struct LedgeCase {
    const char* name;
    std::optional<float> ledgeTop;  // a platform off the arena that catches the player, or none
    bool eliminated;
};

class PlayerFall : public ::testing::TestWithParam<LedgeCase> {};

TEST_P(PlayerFall, APlayerBelowMinusTenIsOutAtOnce) {
    GameScene game;
    game.StartHeldMatch();
    glm::vec3 off{30.0f, 0.5f, 0.0f};
    if (GetParam().ledgeTop) {
        SceneObject& ledge = game.engine.scene.CreateObject("Ledge");
        ledge.tag = "Platform";
        // The box is 1 high and centred on its object, so the centre goes half a unit below the
        // wanted top: a top of -9.5 puts it at -10.
        ledge.transform.SetPosition({off.x, *GetParam().ledgeTop - 0.5f, off.z});
        ledge.Add<BoxCollider>().size = {4.0f, 1.0f, 4.0f};
        // Starts the player 0.3 above the ledge: at -9.2 for the top of -9.5, still above the
        // limit, but at -10.2 for the top of -10.5, already past it.
        off.y = *GetParam().ledgeTop + 0.3f;
    }
    GameScene::Place(game.Player(), off);
    game.Seconds(4.0);
    // A negative time means that no such event was logged.
    double died = game.TimeOf("die");
    EXPECT_EQ(died >= 0.0, GetParam().eliminated);
    if (!GetParam().eliminated) {
        EXPECT_EQ(game.gameplay().state(), SceneState::InGame);
        EXPECT_GT(game.Player().transform.position().y, -10.0f);
        return;
    }
    EXPECT_EQ(game.gameplay().state(), SceneState::DeadStage);
    EXPECT_TRUE(Played(game, "Fart"));
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::FailLevel; }, 3.0));
    EXPECT_GE(game.engine.clock.time - died, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Ledges, PlayerFall,
                         ::testing::Values(LedgeCase{"IntoTheVoid", std::nullopt, true},
                                           LedgeCase{"OntoALedgeAtMinus9Point5", -9.5f, false},
                                           LedgeCase{"OntoALedgeAtMinus10Point5", -10.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerFallWhileABotCarries, TheBombStillGoesOffButNeitherAWinNorANewHandOutFollows) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& carrier = game.BotObject(0);
    std::string carrierName = carrier.name;
    ASSERT_TRUE(game.GiveBombTo(carrier));
    // The other bot joins the carrier, so the blast would leave no bot.
    GameScene::Place(game.BotObject(1), carrier.transform.position() + glm::vec3(1.2f, 0.0f, 0.0f));
    GameScene::Place(game.Player(), {30.0f, 0.5f, 0.0f});
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().state() == SceneState::DeadStage; }, 3.0));

    ASSERT_TRUE(game.RunUntil([&] { return !game.Named("explode").empty(); }, 12.0))
        << "the countdown runs on";
    EXPECT_EQ(game.Named("kill").size(), 2u);
    EXPECT_EQ(game.Named("kill").front().Field("who"), carrierName);
    double blast = game.TimeOf("explode");
    // Longer than the two seconds after which a blast that leaves bots brings the next hand-out,
    // so a win or a new hop would have shown by now.
    game.Seconds(4.0);
    EXPECT_TRUE(game.Named("win").empty());
    EXPECT_EQ(game.Named("die").size(), 1u);
    EXPECT_LT(game.Named("hop").back().time, blast);
}

struct TrapCase {
    const char* name;
    bool byBot;
};

class TrapContact : public ::testing::TestWithParam<TrapCase> {};

TEST_P(TrapContact, ACharacterThatRunsIntoATrapLosesTheLevel) {
    GameScene game(3);
    game.StartHeldMatch({{-7.5f, 0.2f, 7.5f}, {7.5f, 0.2f, 7.5f}, {-7.5f, 0.2f, -7.5f}, {7.5f, 0.2f, -7.5f}});
    SceneObject* trap = nullptr;
    // Picks the trap nearest the origin; of two equally near, the first found stays.
    for (SceneObject* t : game.engine.scene.FindAllTagged("Trap")) {
        if (!trap || glm::length(t->transform.position()) < glm::length(trap->transform.position()))
            trap = t;
    }
    ASSERT_NE(trap, nullptr);
    SceneObject& runner = GetParam().byBot ? game.BotObject(0) : game.Player();
    glm::vec3 beside = trap->transform.position() + glm::vec3(1.5f, 0.0f, 0.0f);
    GameScene::Place(runner, {beside.x, 0.2f, beside.z});
    game.Frames(3);
    // Standing 1.5 beside the trap must not end the match, so the loss below comes from the
    // contact itself.
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame);

    // Onto the spike.
    GameScene::Place(runner, {trap->transform.position().x, 0.2f, trap->transform.position().z});
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().state() != SceneState::InGame; }, 0.5));
    EXPECT_EQ(game.gameplay().state(), SceneState::DeadStage);
    // One death is logged whoever ran in: a bot on the trap costs the level just as the player
    // does.
    EXPECT_EQ(game.Named("die").size(), 1u);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::FailLevel; }, 3.0));
}

INSTANTIATE_TEST_SUITE_P(Runners, TrapContact,
                         ::testing::Values(TrapCase{"Player", false}, TrapCase{"Bot", true}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
