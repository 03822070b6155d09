#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/GameScene.h"
#include "platform/anim/RagdollController.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"

namespace {
// Inverted, so the rays meet every layer but these four; a body in front of the camera cannot pass
// for the arena.
const unsigned levelMask = ~Layers::Mask({"Character", "Ragdoll", "UI", "Ignore Raycast"});

// The search starts at the character's parent, the rig root, so it also finds a controller that
// sits beside the character and not beneath it.
RagdollController& RagdollOf(SceneObject& character) {
    auto* ragdoll = character.transform.parent()->object().FindInDescendants<RagdollController>();
    EXPECT_NE(ragdoll, nullptr) << character.name;
    return *ragdoll;
}

// Every body beneath a character's rig root, but a bomb it holds.
std::size_t BodiesUnder(SceneObject& character) {
    // Walks the tree with a stack of its own. A bomb is skipped before its children are pushed, so
    // its whole subtree is left out.
    std::size_t count = 0;
    std::vector<Transform*> open = {character.transform.parent()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (t->object().tag == "Bomb")
            continue;
        count += t->object().GetAll<RigidBody>().size();
        for (Transform* child : t->children())
            open.push_back(child);
    }
    return count;
}

// Whether any of a coarse grid of rays through the camera's view meets a solid part of the level.
bool SeesTheArena(GameScene& game, const Camera& camera) {
    const Transform& t = camera.transform();
    // The field of view is vertical, so half its tangent span is tanV and the width follows from
    // the aspect ratio. At 60 degrees tanV is about 0.577, and v = 0.8 tilts a ray by 0.46 per
    // unit forward.
    float tanV = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float tanH = tanV * static_cast<float>(game.engine.display.width()) /
                 static_cast<float>(game.engine.display.height());
    for (float u : {-0.8f, 0.0f, 0.8f}) {
        for (float v : {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f}) {
            glm::vec3 dir = glm::normalize(t.forward() + t.rotation() * glm::vec3(u * tanH, v * tanV, 0.0f));
            // All hits along a ray are looked at, so a trigger in front does not hide the solid
            // ground behind it.
            for (const RayHit& hit : game.engine.physics.RayHits(t.position(), dir, 500.0f, levelMask)) {
                if (!hit.collider->isTrigger)
                    return true;
            }
        }
    }
    return false;
}

struct FlightCase {
    const char* name;
    glm::vec3 bystanderOffset;  // from the player, who carries the bomb
};

class RagdollFlight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(RagdollFlight, BlownUpBodiesFlyJoinedInAnArcTheCameraCanFollow) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& player = game.Player();
    std::vector<Bot*> bots = game.Bots();
    SceneObject& bystander = bots[0]->object();
    SceneObject& faraway = bots[1]->object();
    GameScene::Place(player, {0.0f, 0.2f, 0.0f});
    GameScene::Place(bystander, glm::vec3(0.0f, 0.2f, 0.0f) + GetParam().bystanderOffset);
    game.Frames(2);
    ASSERT_TRUE(game.GiveBombTo(player));
    game.Seconds(0.1);

    // alive, every character is its one body and nothing else: no part bodies, no joints
    std::vector<SceneObject*> everyone = {&player, &bystander, &faraway};
    for (SceneObject* character : everyone) {
        EXPECT_TRUE(RagdollOf(*character).bodies().empty()) << character->name;
        EXPECT_EQ(BodiesUnder(*character), 1u) << character->name;
    }
    EXPECT_EQ(game.engine.physics.jointCount(), 0u);
    std::string playerName = player.name;
    // Heights are measured from where the player stood before the blast, for the bystander too.
    float ground = player.transform.position().y;

    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
    double blast = game.engine.clock.time;
    // Two kills: the player and the bystander are in reach, the third character is not.
    ASSERT_EQ(game.Named("kill").size(), 2u);
    RagdollController& thrown = RagdollOf(player);
    RagdollController& alsoThrown = RagdollOf(bystander);
    ASSERT_EQ(thrown.bodies().size(), 7u) << "one body per rig part";
    ASSERT_EQ(alsoThrown.bodies().size(), 7u);
    EXPECT_TRUE(RagdollOf(faraway).bodies().empty()) << "the survivor stays one body";

    Camera* camera = Camera::Main(game.engine.scene);
    ASSERT_NE(camera, nullptr);
    // Starts far below any height expected, so the first frame replaces it.
    float peak = -100.0f;
    float otherPeak = -100.0f;
    float widest = 0.0f;
    while (game.engine.clock.time < blast + 4.0) {
        game.Frames(1);
        peak = std::max(peak, thrown.rootBody()->transform().position().y - ground);
        otherPeak = std::max(otherPeak, alsoThrown.rootBody()->transform().position().y - ground);
        widest = std::max({widest, thrown.widestJointGap(), alsoThrown.widestJointGap()});
        // The view is checked for the first 1.5 s, the time up to the player's death; heights and
        // gaps are followed for the full 4 s.
        if (game.engine.clock.time < blast + 1.5) {
            ASSERT_TRUE(SeesTheArena(game, *camera)) << "at " << game.engine.clock.time - blast << " s";
        }
    }
    EXPECT_GT(peak, 4.0f);
    EXPECT_LT(peak, 25.0f);
    EXPECT_GT(otherPeak, 4.0f);
    EXPECT_LT(otherPeak, 25.0f);
    EXPECT_LT(widest, 0.05f) << "the parts stay joined";
    // back on the ground, the body lies where it fell, its parts together
    EXPECT_LT(thrown.rootBody()->transform().position().y - ground, 1.0f);
    // Each part must lie within 1.5 units of the root body.
    for (RigidBody* part : thrown.bodies())
        EXPECT_LT(glm::distance(part->transform().position(), thrown.rootBody()->transform().position()),
                  1.5f);
    // the rules of the match are untouched: the player's death follows its kill by 1.5 s
    ASSERT_EQ(game.Named("die").size(), 1u);
    // The margin is one frame of 1/60 s, as events fall on frame steps, plus a little for
    // rounding.
    EXPECT_NEAR(game.TimeOf("die") - game.TimeOf("kill"), 1.5, 1.0 / 60.0 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Blasts, RagdollFlight,
                         ::testing::Values(FlightCase{"BystanderBeside", {1.4f, 0.0f, 0.0f}},
                                           FlightCase{"BystanderBehind", {-0.5f, 0.0f, -1.8f}},
                                           FlightCase{"BystanderInFront", {0.3f, 0.0f, 2.2f}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RestCase {
    const char* name;
    bool playerCarries;         // else the first bot carries the bomb, the player beside it
    float facing;               // degrees about the vertical, of the carrier
    glm::vec3 bystanderOffset;  // from the carrier
};

class BlownUpBodies : public ::testing::TestWithParam<RestCase> {};

// Every victim is thrown away from the blast, the carrier below it too, and comes to rest lying down with
// its limbs loose, or leaves the arena over its edge; none lands standing or in the pose its rig was
// built in.
TEST_P(BlownUpBodies, ComeToRestLyingAndLimpOrFallOffTheArena) {
    const RestCase& c = GetParam();
    GameScene game;
    game.StartHeldMatch();
    SceneObject& carrier = c.playerCarries ? game.Player() : game.BotObject(0);
    SceneObject& bystander = c.playerCarries ? game.BotObject(0) : game.Player();
    GameScene::Place(carrier, {0.0f, 0.2f, 0.0f});
    carrier.transform.SetRotation(glm::angleAxis(glm::radians(c.facing), glm::vec3(0, 1, 0)));
    if (auto* movement = carrier.Get<CharMovement>())
        movement->rotation = c.facing;  // the player's steering turns it so at every step
    GameScene::Place(bystander, glm::vec3(0.0f, 0.2f, 0.0f) + c.bystanderOffset);
    game.Frames(2);
    ASSERT_TRUE(game.GiveBombTo(carrier));
    game.Seconds(0.1);
    glm::vec3 carrierStood = carrier.transform.position();

    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
    ASSERT_EQ(game.Named("kill").size(), 2u);
    std::vector<RagdollController*> victims = {&RagdollOf(carrier), &RagdollOf(bystander)};
    auto rested = [](const RagdollController* r) {
        std::vector<RigidBody*> parts = r->bodies();
        return r->putAway() ||
               std::all_of(parts.begin(), parts.end(), [](const RigidBody* b) { return b->isAsleep(); });
    };
    ASSERT_TRUE(game.RunUntil([&] { return std::all_of(victims.begin(), victims.end(), rested); }, 12.0))
        << "the bodies came to rest";

    for (const RagdollController* victim : victims) {
        const char* who = victim == victims.front() ? "carrier" : "bystander";
        if (victim->putAway())
            continue;
        EXPECT_GE(victim->torsoTilt(), 60.0f) << who << " rests lying down";
        int atRest = 0;
        for (RigPart limb : {RigPart::ArmL, RigPart::ArmR, RigPart::LegL, RigPart::LegR})
            atRest += victim->limbTurnFromRest(limb) <= 15.0f ? 1 : 0;
        EXPECT_LT(atRest, 4) << who << " rests in the rest pose";
    }
    ASSERT_FALSE(victims.front()->putAway()) << "the carrier, thrown the least, lands on the arena";
    glm::vec3 lies = victims.front()->rootBody()->transform().position();
    EXPECT_GT(glm::length(glm::vec2(lies.x - carrierStood.x, lies.z - carrierStood.z)), 1.5f)
        << "the carrier is thrown clear of where it stood";
}

INSTANTIATE_TEST_SUITE_P(
    Blasts, BlownUpBodies,
    ::testing::Values(RestCase{"PlayerCarriesFacingAhead", true, 0.0f, {1.4f, 0.0f, 0.0f}},
                      RestCase{"PlayerCarriesFacingAside", true, 90.0f, {-0.5f, 0.0f, -1.8f}},
                      RestCase{"PlayerCarriesFacingBack", true, 200.0f, {0.3f, 0.0f, 2.2f}},
                      RestCase{"BotCarriesPlayerBeside", false, 45.0f, {0.0f, 0.0f, 1.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Blown up, the player stands in nobody's way any more: an agent crosses the spot where it died as if
// nothing stood there, where a living player would have been walked round at arm's length.
TEST(DeadPlayer, AgentsNoLongerSteerRoundWhereThePlayerDied) {
    GameScene game;
    game.StartHeldMatch();
    SceneObject& player = game.Player();
    GameScene::Place(player, {0.0f, 0.2f, 0.0f});
    game.Frames(2);
    ASSERT_TRUE(game.GiveBombTo(player));
    game.Seconds(0.1);
    glm::vec3 died = player.transform.position();
    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
    ASSERT_EQ(game.Named("kill").size(), 1u);

    SceneObject& walker = game.engine.scene.CreateObject("Walker");
    walker.transform.SetPosition(died + glm::vec3(-3.0f, 0.0f, 0.0f));
    auto& capsule = walker.Add<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    capsule.center = {0.0f, 0.9f, 0.0f};
    walker.Add<RigidBody>().isKinematic = true;
    auto& agent = walker.Add<NavAgent>();
    game.Frames(2);
    agent.SetDestination(died + glm::vec3(3.0f, 0.0f, 0.0f));
    float closest = 100.0f;
    for (int i = 0; i < 180; ++i) {
        game.Frames(1);
        glm::vec3 at = walker.transform.position();
        closest = std::min(closest, glm::length(glm::vec2(at.x - died.x, at.z - died.z)));
    }
    EXPECT_LT(closest, 0.2f) << "the agent walked round the dead player";
    glm::vec3 at = walker.transform.position();
    EXPECT_LT(glm::length(glm::vec2(at.x - died.x - 3.0f, at.z - died.z)), 0.3f) << "the agent got across";
}
}  // namespace
