#include <gtest/gtest.h>

#include "NavScene.h"
#include "platform/nav/NavObstacle.h"

namespace {
class Obstacles : public NavScene {
protected:
    // A body steered by physics, as the player's is: a dynamic capsule with an obstacle on it.
    SceneObject& Body(glm::vec3 feet) {
        SceneObject& object = engine.scene.CreateObject("body");
        object.transform.SetPosition(feet);
        auto& capsule = object.Add<CapsuleCollider>();
        capsule.radius = 0.35f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        auto& body = object.Add<RigidBody>();
        body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
        object.Add<NavObstacle>().radius = 0.4f;
        return object;
    }
    static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

// How an agent comes to a standing body: walking past it to a point beyond, or charging at it.
struct ApproachCase {
    const char* name;
    glm::vec3 body;
    glm::vec3 goal;  // the body's own position when it charges
    bool avoidOthers;
};

class ObstacleApproach : public Obstacles, public ::testing::WithParamInterface<ApproachCase> {};

// Kinematic characters shove what is in their way, so the agent must never step into the body's room
// (its radius and the agent's); a charger comes right up to it, a walker gets past it, and the body is
// not moved either way.
TEST_P(ObstacleApproach, TheAgentNeverStepsIntoTheBodysRoomAndTheBodyStaysPut) {
    const ApproachCase& c = GetParam();
    Floor({0, 0, 0}, {20, 1, 20});
    Block("wall", {0, 0, 6.0f}, {20, 2, 1});
    Build();
    SceneObject& body = Body(c.body);
    NavAgent& agent = Walker("walker", {-6, 0, c.goal.z});
    agent.avoidOthers = c.avoidOthers;
    Frames(2);
    glm::vec3 stood = body.transform.position();
    agent.SetDestination(c.goal);
    float closest = 100.0f;
    for (int i = 0; i < 360; ++i) {
        Frames(1);
        closest = std::min(closest, Flat(agent.transform().position(), body.transform.position()));
    }
    float room = agent.radius + body.Get<NavObstacle>()->radius;
    EXPECT_GE(closest, room - 1e-3f);
    EXPECT_LT(Flat(body.transform.position(), stood), 0.02f) << "the body was pushed";
    if (c.goal == c.body)
        EXPECT_LT(Flat(agent.transform().position(), c.body), room + 0.05f) << "the charger stopped short";
    else
        EXPECT_LT(Flat(agent.transform().position(), c.goal), 0.3f) << "the walker did not get past";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ObstacleApproach,
    ::testing::Values(ApproachCase{"WalksPastInTheOpen", {0, 0, 0}, {6, 0, 0}, true},
                      ApproachCase{"SlidesPastWithoutAvoiding", {0, 0, 0.2f}, {6, 0, 0}, false},
                      ApproachCase{"ChargesInTheOpen", {0, 0, 0}, {0, 0, 0}, false},
                      ApproachCase{"ChargesAtABodyAgainstAWall", {0, 0, 5.1f}, {0, 0, 5.1f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A body that is switched off, or one that has left the surface, stands in nobody's way.
TEST_F(Obstacles, AnInactiveBodyIsNotInTheWay) {
    Floor({0, 0, 0}, {20, 1, 20});
    Build();
    SceneObject& body = Body({0, 0, 0});
    NavAgent& agent = Walker("walker", {-6, 0, 0});
    Frames(2);
    body.SetActive(false);
    agent.SetDestination({6, 0, 0});
    float closest = 100.0f;
    for (int i = 0; i < 360; ++i) {
        Frames(1);
        closest = std::min(closest, Flat(agent.transform().position(), {0, 0, 0}));
    }
    EXPECT_LT(closest, 0.2f);
}
}  // namespace
