#include <gtest/gtest.h>

#include <string>

#include "../support/GameScene.h"
#include "platform/nav/NavAgent.h"

namespace {
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A carrier bot and the rival it is to pass to: the player or a held bot, standing where the case says,
// the carrier starting `start` away from it along the case's direction.
struct ChaseCase {
    const char* name;
    int level;
    bool playerTarget;
    glm::vec3 spot;
    glm::vec3 away;  // from the spot towards the carrier's start, unit length
    float start;
};

class ChaseToTouch : public ::testing::TestWithParam<ChaseCase> {};

// The carrier must reach its target and pass to it however it stands: in the open, in a corner of the
// arena's edge, against a wall, and also when the carrier already touches it before it may pass (that
// touch began too early to pass anything). A standing player is never pushed by it on the way.
TEST_P(ChaseToTouch, TheCarrierPassesToItsTargetWithinFourSecondsOfBeingReady) {
    const ChaseCase& c = GetParam();
    GameScene game(c.level);
    // every bot held in a far corner of its own; the target among them, or the player, at the spot
    game.StartHeldMatch({{-6.5f, 0.2f, 6.5f}, {6.5f, 0.2f, 6.5f}, {6.5f, 0.2f, -6.5f}, {-6.5f, 0.2f, -6.5f}});
    SceneObject& carrier = game.BotObject(0);
    SceneObject& target = c.playerTarget ? game.Player() : game.BotObject(1);
    if (!c.playerTarget) {
        // the player out of the way, so that the target is the carrier's nearest rival
        GameScene::Place(game.Player(), {0.0f, 0.2f, 7.0f});
    }
    GameScene::Place(target, c.spot);
    game.Frames(3);
    ASSERT_TRUE(game.GiveBombTo(carrier));
    double received = game.engine.clock.time;
    GameScene::Place(carrier, c.spot + c.away * c.start);
    game.Frames(1);
    glm::vec3 stood = target.transform.position();
    Bot& bot = *carrier.Get<Bot>();
    bot.EnableAgent();
    float moved = 0.0f;
    bool passed = game.RunUntil(
        [&] {
            if (game.gameplay().bombCarrier != &target)
                moved = std::max(moved, Flat(target.transform.position(), stood));
            return game.gameplay().bombCarrier == &target;
        },
        1.5 + 4.0);
    ASSERT_TRUE(passed) << "no pass " << game.engine.clock.time - received << " s after the pick-up";
    EXPECT_GE(game.engine.clock.time - received, 1.5) << "not before it may pass";
    if (c.playerTarget) {
        EXPECT_LT(moved, 0.1f) << "the standing player was pushed";
    }
}

const glm::vec3 east{1.0f, 0.0f, 0.0f};
const glm::vec3 outOfCorner = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));

INSTANTIATE_TEST_SUITE_P(
    Stands, ChaseToTouch,
    ::testing::Values(
        ChaseCase{"PlayerInTheOpen", 1, true, {0.0f, 0.2f, -2.0f}, east, 4.0f},
        ChaseCase{"PlayerInTheOpenAlreadyTouched", 1, true, {0.0f, 0.2f, -2.0f}, east, 0.9f},
        ChaseCase{"PlayerInACornerOfTheEdge", 1, true, {-7.6f, 0.2f, -7.6f}, outOfCorner, 4.0f},
        ChaseCase{"PlayerInACornerAlreadyTouched", 1, true, {-7.6f, 0.2f, -7.6f}, outOfCorner, 0.9f},
        ChaseCase{"PlayerAgainstAWall", 2, true, {-5.7f, 0.2f, 0.0f}, -east, 3.0f},
        ChaseCase{"BotInACornerOfTheEdge", 1, false, {-7.5f, 0.2f, -7.5f}, outOfCorner, 4.0f},
        ChaseCase{"BotInACornerAlreadyTouched", 1, false, {-7.5f, 0.2f, -7.5f}, outOfCorner, 0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

// Bots running about the arena while the player stands still from the first tap: the player is where it
// stood, give or take a nudge, for the whole match.
TEST(IdlePlayer, BotsRunningAboutNeverShoveAStandingPlayer) {
    for (int level = 1; level <= 5; ++level) {
        GameScene game(level, 7);
        game.StartMatch();
        ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().state() == SceneState::InGame; }, 2.0));
        SceneObject& player = game.Player();
        glm::vec3 stood = player.transform.position();
        float moved = 0.0f;
        game.RunUntil(
            [&] {
                if (game.gameplay().state() != SceneState::InGame || player.name == "dead")
                    return true;
                moved = std::max(moved, Flat(player.transform.position(), stood));
                return false;
            },
            60.0);
        EXPECT_LT(moved, 0.5f) << "level " << level;
        EXPECT_TRUE(game.Named("explode").size() > 0 || game.Named("win").size() > 0)
            << "level " << level << ": the match ended without the bomb";
    }
}
}  // namespace
