/*
 * Drives NavAgents over small built surfaces and checks where they end up, how they move and how
 * they cope with change. A test lays out a floor and blocks, builds the surface, adds walkers and
 * runs a frame before giving orders. The checks then read the agent's position, velocity and path
 * after a number of frames. Later changes, such as a moved wall, a destroyed surface or a bad
 * setting, are made between frames, and the frames that follow show their effect.
 */
#include <algorithm>

#include "NavScene.h"

namespace {
using Agents = NavScene;

// The wall spans z -9 to 5 on a floor that ends at -10 and 10, so the short way is round the north
// end. Even hugging the corners it is 2 * sqrt(5.5^2 + 5^2) + 1, about 15.9, which is why more
// than 14 is expected.
TEST_F(Agents, AgentReachesAReachablePointRoundAWall) {
    Floor({0, 0, 0}, {20, 1, 20});
    Block("wall", {0, 0, -2}, {1, 2, 14});
    Build();
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    Frames(1);
    glm::vec3 goal(6, 0, 0);
    ASSERT_TRUE(agent.CalculatePath(goal).complete());
    EXPECT_EQ(agent.transform().position().x, -6.0f);  // asking moved nothing
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 14.0f);  // the way round is longer than the straight 12
    ASSERT_TRUE(WalkUntilNear(agent, goal, 10.0f, 0.05f));
    // Being near the goal is not yet standing still; these frames let the agent settle before its
    // speed is checked.
    Frames(30);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    EXPECT_LT(agent.remainingDistance(), 0.05f);
    EXPECT_EQ(agent.destination(), goal);
    // Its kinematic body came along.
    EXPECT_FALSE(engine.physics.CollidersInSphere(goal + glm::vec3(0, 0.9f, 0), 0.1f).empty());
}

// The goal lies along +x, so the x of the forward vector tells how far the turn has come: 1 means
// facing the goal. The early checks catch the agent in the middle of both changes, the later ones
// at full speed and well before the goal. The up vector shows that it turns about the vertical
// axis only.
TEST_F(Agents, AgentSpeedsUpAndTurnsToFaceWhereItRuns) {
    Floor({0, 0, 0}, {20, 1, 20});
    Build();
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    agent.speed = 3.4f;
    agent.transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));  // facing -z
    Frames(1);
    agent.SetDestination({6, 0, 0});
    Frames(3);
    float early = glm::length(agent.velocity());
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(early, 3.4f * 0.8f);                    // still picking up speed
    EXPECT_LT(agent.transform().forward().x, 0.95f);  // still turning
    Frames(60);
    EXPECT_NEAR(glm::length(agent.velocity()), 3.4f, 0.1f);
    EXPECT_GT(agent.transform().forward().x, 0.99f);
    EXPECT_NEAR(agent.transform().up().y, 1.0f, 1e-4f);
}

TEST_F(Agents, StoppedAgentStaysWhereItIsAndKeepsItsDestination) {
    Floor({0, 0, 0}, {20, 1, 20});
    Build();
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    NavAgent& other = Walker("other", {6, 0, 0.1f});
    Frames(1);
    glm::vec3 goal(6, 0, 0);
    agent.SetDestination(goal);
    other.SetDestination({-6, 0, 0});
    Frames(30);
    agent.isStopped = true;
    // One frame passes before the position is noted, so that the stop has taken effect; from then
    // on the position must match exactly.
    Frames(1);
    glm::vec3 stoppedAt = agent.transform().position();
    Frames(150);  // the other walks past, or into it
    EXPECT_EQ(agent.transform().position(), stoppedAt);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(agent.destination(), goal);
    // No new order is given: the destination kept during the stop has to be enough to carry on.
    agent.isStopped = false;
    EXPECT_TRUE(WalkUntilNear(agent, goal, 6.0f, 0.05f));
}

TEST_F(Agents, AgentsOfOneSurfaceStepAroundEachOther) {
    Floor({0, 0, 0}, {20, 1, 20});
    Build();
    NavAgent& a = Walker("a", {-6, 0, 0});
    NavAgent& b = Walker("b", {6, 0, 0});
    Frames(1);
    a.SetDestination({6, 0, 0});
    b.SetDestination({-6, 0, 0});
    float closest = 100.0f;
    // Runs frame by frame because the closest approach comes midway, when the two meet, and would
    // be missed by looking only at the end. The starting value of 100 exceeds any distance on this
    // floor.
    for (int i = 0; i < 360; ++i) {
        Frames(1);
        closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
    }
    EXPECT_GT(closest, 0.6f);  // never closer than about their two radii
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(6, 0, 0)), 0.3f);
    EXPECT_LT(glm::distance(b.transform().position(), glm::vec3(-6, 0, 0)), 0.3f);
}

// The two walls leave a gap from z -1 to 1, which the door, 2.5 wide, covers. After the door has
// moved aside the agent is not told its destination again, so reaching it shows that the agent
// itself found the new way.
TEST_F(Agents, AgentsKeepTheirDestinationsAcrossUpdateInPlace) {
    Floor({0, 0, 0}, {20, 1, 20});
    Block("north wall", {0, 0, 5.5f}, {1, 2, 9});
    Block("south wall", {0, 0, -5.5f}, {1, 2, 9});
    SceneObject& door = Block("door", {0, 0, 0}, {1, 2, 2.5f});
    NavSurface& nav = Build();
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    Frames(1);
    glm::vec3 goal(6, 0, 0);
    agent.SetDestination(goal);
    EXPECT_FALSE(WalkUntilNear(agent, goal, 4.0f));  // the closed door stops it short
    door.transform.SetPosition({5, 1, 8});
    nav.UpdateInPlace();
    EXPECT_EQ(agent.destination(), goal);
    EXPECT_TRUE(WalkUntilNear(agent, goal, 6.0f));
}

// A walker told its destination on every frame, as a game's per-frame step does: the repeated order keeps
// the way it has, and once the surface is rebuilt around a moved wall it takes the new way.
TEST_F(Agents, AgentAskedEveryFrameForItsDestinationFollowsTheWayOfTheCurrentBuild) {
    Floor({0, 0, 0}, {20, 1, 20});
    SceneObject& wall = Block("wall", {0, 0, -2}, {1, 2, 16});  // open at the north end
    NavSurface& nav = Build();
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    Frames(1);
    glm::vec3 goal(6, 0, 0);
    // Repeats the order before each frame and stops early once the agent is within 0.3 of the
    // goal. The distance leaves out height, so only the place on the floor counts.
    auto walk = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            agent.SetDestination(goal);
            Frames(1);
            glm::vec3 at = agent.transform().position();
            if (glm::length(glm::vec2(at.x - goal.x, at.z - goal.z)) < 0.3f)
                return true;
        }
        return false;
    };
    // These 90 frames are too few for the way round; they only bring the agent far enough to show
    // that repeated orders do not hold it back.
    EXPECT_FALSE(walk(1.5f));
    EXPECT_GT(agent.transform().position().z, 0.5f) << "on its way round the north end";

    // Now open at the south end only.
    wall.transform.SetPosition({0, 1, 2});
    // The wall is moved before this call, so the rebuild finds it at its new place, spanning z -6
    // to 10.
    nav.UpdateInPlace();
    EXPECT_TRUE(walk(10.0f));
}

// With the goal at x 6 and a stopping distance of 2 the agent should rest near x 4. It still has a
// path there, so hasPath does not tell whether it has arrived.
TEST_F(Agents, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    Floor({0, 0, 0}, {20, 1, 20});
    Build();
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    agent.stoppingDistance = 2.0f;
    Frames(1);
    agent.SetDestination({6, 0, 0});
    Frames(360);
    float x = agent.transform().position().x;
    EXPECT_GT(x, 3.5f);
    EXPECT_LT(x, 4.2f);
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(Agents, AgentMovedByHandCarriesOnFromWhereItWasPut) {
    Floor({0, 0, 0}, {20, 1, 20});
    Build();
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    Frames(1);
    agent.SetDestination({6, 0, 6});
    Frames(20);
    agent.transform().SetPosition({4, 0, -6});
    // After one frame the agent must still be near the new place; if it kept a position of its
    // own, it would be pulled back to the old route.
    Frames(1);
    EXPECT_LT(glm::distance(agent.transform().position(), glm::vec3(4, 0, -6)), 0.2f);
    EXPECT_TRUE(WalkUntilNear(agent, {6, 0, 6}, 6.0f));
}

// The surface goes while the agent is walking on it. The frames after that must run without
// trouble, and later requests are answered with false or an Invalid path rather than an exception.
TEST_F(Agents, DestroyedSurfaceLeavesItsAgentsWithoutOne) {
    Floor({0, 0, 0}, {20, 1, 20});
    NavSurface& nav = Build();
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    Frames(1);
    agent.SetDestination({6, 0, 0});
    Frames(10);
    engine.scene.Destroy(nav.object());
    Frames(10);
    EXPECT_EQ(agent.surface(), nullptr);
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_EQ(agent.CalculatePath({0, 0, 0}).status, NavPathStatus::Invalid);
}

// The setting is a plain field, so assigning NaN raises nothing; the frame that uses it does. The
// frame before it runs with good settings, so the exception can only come from the change.
TEST_F(Agents, BrokenAgentSettingIsRefused) {
    Floor({0, 0, 0}, {20, 1, 20});
    Build();
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    Frames(1);
    agent.speed = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(Frames(1), std::invalid_argument);
}
}  // namespace
