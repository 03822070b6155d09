/*
 * Sets off bombs in staged positions and checks who dies, when the blast comes, which stage the
 * match ends in and what stays in the scene. Characters are placed by hand, the bomb is given to
 * one of them, and the blast comes from the H key or from the countdown. Victims are read from the
 * recorded kill events, whose order matters where one blast decides the whole match. One outcome
 * test skips the bomb and reports the deaths itself, to get the opposite order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/GameScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Layers.h"

namespace {
// Keeps the order in which the kills were recorded, which the outcome tests rely on.
std::vector<std::string> Killed(const GameScene& game) {
    std::vector<std::string> who;
    for (const auto& e : game.Named("kill"))
        who.push_back(e.Field("who"));
    return who;
}

// Takes the name the character had while alive. Read it before the blast, because a killed bot's
// object is then called "dead".
bool WasKilled(const GameScene& game, const std::string& name) {
    auto who = Killed(game);
    return std::find(who.begin(), who.end(), name) != who.end();
}

// A box on the "Wall" layer, put into the level at run time.
SceneObject& AddWall(GameScene& game, glm::vec3 centre, glm::vec3 size) {
    SceneObject& wall = game.engine.scene.CreateObject("TestWall");
    wall.layer = Layers::Index("Wall");
    wall.transform.SetPosition(centre);
    wall.Add<BoxCollider>().size = size;
    return wall;
}

void PressH(GameScene& game) {
    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
}

// One row of the shield test. The name becomes the test's suffix, and bystanderDies is the
// expected result for the bystander alone; the carrier dies in both rows.
struct ShieldCase {
    const char* name;
    bool wallBetween;
    bool bystanderDies;
};

class BlastShield : public ::testing::TestWithParam<ShieldCase> {};

TEST_P(BlastShield, AWallShieldsABystanderButNeverTheCarrier) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& carrier = game.BotObject(0);
    SceneObject& bystander = game.BotObject(1);
    std::string carrierName = carrier.name;
    std::string bystanderName = bystander.name;
    // Carrier and bystander stand 2 units apart along x, at -3 and -1, which leaves room for a
    // wall at -2.
    GameScene::Place(carrier, {-3.0f, 0.2f, 3.0f});
    GameScene::Place(bystander, {-1.0f, 0.2f, 3.0f});
    game.Frames(2);
    ASSERT_TRUE(game.GiveBombTo(carrier));
    game.Seconds(0.1);  // the bomb has snapped onto its place above the carrier's head
    glm::vec3 bomb = game.gameplay().bomb->transform.position();

    // A slab inside the carrier's body cuts the line from its feet to the bomb.
    AddWall(game, carrier.transform.position() + glm::vec3(0.0f, 1.2f, 0.0f), {0.3f, 0.05f, 0.3f});
    if (GetParam().wallBetween)
        AddWall(game, {-2.0f, 1.3f, 3.0f}, {0.1f, 2.6f, 2.0f});
    // Checks the staging before the blast: the carrier's line to the bomb is blocked in both
    // cases, the bystander's only when the wall is there. Without this, a slab that missed the
    // line would let the carrier's death prove nothing.
    unsigned walls = Layers::Mask({"Wall"});
    ASSERT_TRUE(game.engine.physics.SegmentHits(carrier.transform.position(), bomb, walls));
    ASSERT_EQ(game.engine.physics.SegmentHits(bystander.transform.position(), bomb, walls),
              GetParam().wallBetween);

    PressH(game);
    EXPECT_TRUE(WasKilled(game, carrierName));
    EXPECT_EQ(WasKilled(game, bystanderName), GetParam().bystanderDies);
    EXPECT_EQ(bystander.name == "dead", GetParam().bystanderDies);
    EXPECT_FALSE(WasKilled(game, game.Player().name)) << "the player is far away";
}

INSTANTIATE_TEST_SUITE_P(Walls, BlastShield,
                         ::testing::Values(ShieldCase{"BystanderBehindAWall", true, false},
                                           ShieldCase{"BystanderInTheOpen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock must run from the first pick-up and ignore later passes. Restarted by the pass at
// about 1.6 s, it would end near 11.6 s; restarted by the one at 9.9 s, near 19.9 s.
TEST(BlastCountdown, TheBombGoesOffTenSecondsAfterTheFirstPickUpOnWhoeverCarriesItThen) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& player = game.Player();
    SceneObject& first = game.BotObject(0);
    SceneObject& last = game.BotObject(1);
    std::string lastName = last.name;
    glm::vec3 firstHome = first.transform.position();
    ASSERT_TRUE(game.GiveBombTo(player));
    double pickedUp = game.engine.clock.time;

    game.RunTo(pickedUp + 1.6);
    GameScene::PlaceBeside(first, player);
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().bombCarrier == &first; }, 0.2));
    // Sent back to its starting place so that it no longer stands beside the player after the
    // pass.
    GameScene::Place(first, firstHome);
    game.Seconds(1.1);
    game.HoldBots();  // the stun is over: keep the new carrier where it is

    // The last pass comes at 9.9 s: the receiver has 0.1 s left.
    game.RunTo(pickedUp + 9.9);
    EXPECT_TRUE(game.Named("explode").empty());
    GameScene::PlaceBeside(last, first);
    // The limit equals the time left on the countdown, so the pass has to land before the blast.
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().bombCarrier == &last; }, 0.1));
    // Moved away from the new carrier, since the final check allows exactly one victim.
    GameScene::Place(first, {0.0f, 0.2f, 6.0f});

    ASSERT_TRUE(game.RunUntil([&] { return !game.Named("explode").empty(); }, 1.0));
    double blast = game.TimeOf("explode");
    // The countdown takes in the whole frame of the pick-up, so it is due a frame after the stamp's 10 s.
    EXPECT_NEAR(blast - pickedUp, 10.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(Killed(game), std::vector<std::string>{lastName});
}

TEST(BlastOutcome, OneBlastThatTakesThePlayerAndTheLastBotsEndsInTheDeadStageItScheduledFirst) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& player = game.Player();
    std::string playerName = player.name;
    glm::vec3 at = player.transform.position();
    std::vector<Bot*> bots = game.Bots();
    // One bot on each side of the player, 1.2 units off, so a single blast reaches all three.
    GameScene::Place(bots[0]->object(), at + glm::vec3(1.2f, 0.0f, 0.0f));
    GameScene::Place(bots[1]->object(), at + glm::vec3(-1.2f, 0.0f, 0.0f));
    game.Frames(2);
    ASSERT_TRUE(game.GiveBombTo(bots[0]->object()));
    game.Seconds(0.1);

    PressH(game);
    double blast = game.TimeOf("explode");
    auto killed = Killed(game);
    ASSERT_EQ(killed.size(), 3u);
    EXPECT_EQ(killed.front(), playerName) << "the player's colliders come first in the blast";
    EXPECT_TRUE(game.Bots().empty());

    // The two checks bracket the stage change: still in game 1.4 s after the blast, in the dead
    // stage by 1.6 s.
    game.RunTo(blast + 1.4);
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame);
    game.RunTo(blast + 1.6);
    EXPECT_EQ(game.gameplay().state(), SceneState::DeadStage);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::FailLevel; }, 5.0));
    EXPECT_GE(game.engine.clock.time - blast, 3.5);
    // An extra second with the fail screen up, in which a win scheduled by the bots' deaths would
    // still show itself.
    game.Seconds(1.0);
    EXPECT_EQ(game.Named("die").size(), 1u);
    EXPECT_TRUE(game.Named("win").empty());
    auto hops = game.Named("hop");
    EXPECT_LT(hops.back().time, blast) << "no hand-out after the match is decided";
}

TEST(BlastOutcome, WhenTheLastBotIsPassedToKillBeforeThePlayerTheWinStageTakesTheMatch) {
    GameScene game;
    game.StartHeldMatch();
    // The order an explosion would pass its victims on, with the bots first.
    std::vector<Bot*> bots = game.Bots();
    // Walks a list taken beforehand, so bots that leave the game during the loop do not disturb
    // it. Each character is marked dead before its kill is reported.
    for (Bot* bot : bots) {
        bot->SetDead();
        game.gameplay().Kill(bot->object());
    }
    game.Player().Get<CharMovement>()->SetDead();
    game.gameplay().Kill(game.Player());
    // No frame has run between the kills, so they all share this time and only their order can
    // decide the stage.
    double killed = game.engine.clock.time;

    game.RunTo(killed + 1.6);
    EXPECT_EQ(game.gameplay().state(), SceneState::WinStage);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::SuccessLevel; }, 5.0));
    EXPECT_GE(game.engine.clock.time - killed, 3.5);
    game.Seconds(1.0);
    EXPECT_EQ(game.Named("win").size(), 1u);
    EXPECT_TRUE(game.Named("die").empty());
}
}  // namespace

TEST(BlastEffects, TheBlastPlaysWhereTheBombWentOffAndLeavesNothingBehind) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& carrier = game.BotObject(0);
    ASSERT_TRUE(game.GiveBombTo(carrier));
    game.Seconds(0.1);
    glm::vec3 bomb = game.gameplay().bomb->transform.position();
    // Counted while the first bomb is still in the scene, so a next bomb handed out later merely
    // takes its place in the total.
    std::size_t before = game.engine.scene.objects().size();

    PressH(game);
    SceneObject* blast = game.engine.scene.FindNamed("Explosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform.parent(), nullptr) << "the blast outlives the bomb";
    EXPECT_LT(glm::distance(blast->transform.position(), bomb), 1e-3f);
    // The Ref tests false once the object has been removed; the plain pointer could not be used to
    // find that out.
    Ref<SceneObject> effect = blast;
    game.Seconds(1.0);
    EXPECT_TRUE(effect) << "the smoke is still in the air";
    game.Seconds(2.0);
    EXPECT_FALSE(effect) << "played out, the blast is removed";
    for (const auto& object : game.engine.scene.objects()) {
        EXPECT_FALSE(object->name == "Explosion" && object->transform.parent() == nullptr)
            << "only the next bomb's blast, still on its bomb, may be left";
    }
    // The carrier's ragdoll parts are bodies of the dead, not of the blast.
    std::size_t ragdollParts = 0;
    for (const auto& object : game.engine.scene.objects()) {
        if (object->name.ends_with("Ragdoll"))
            ++ragdollParts;
    }
    // Ragdoll parts are taken off first. With 100 objects before and 12 parts now, up to 112
    // objects in all would pass.
    EXPECT_LE(game.engine.scene.objects().size() - ragdollParts, before)
        << "nothing of the blast or the bomb is left";
}
