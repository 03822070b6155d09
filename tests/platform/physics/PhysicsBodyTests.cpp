/*
 * Checks how bodies move: falling and resting, velocities set by code, locked and capped rotation,
 * kinematic pushing, and moves made by hand through the transform. Each test sets up the body,
 * runs a fixed number of frames and compares positions with simple arithmetic. A frame here
 * advances the world by 0.02 seconds, so 50 frames make one second, and a velocity times the
 * elapsed time gives the expected distance.
 */
#include <cmath>

#include "PhysicsScene.h"

namespace {
using Bodies = PhysicsScene;

TEST_F(Bodies, BallFallsAndRestsOnBox) {
    Box("floor", {0, 0, 0}, {10, 1, 10});
    SceneObject& ball = Ball("ball", {0, 3, 0});
    Frames(25);
    EXPECT_LT(ball.transform.position().y, 2.5f);  // it fell
    Frames(125);
    // The floor's top at 0.5 plus the ball's radius of 0.5.
    EXPECT_NEAR(ball.transform.position().y, 1.0f, 0.03f);
    EXPECT_NEAR(ball.transform.position().x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(ball.Get<RigidBody>()->velocity()), 0.05f);
}

TEST_F(Bodies, VelocityChangeIsTheSameForMasses1And10) {
    SceneObject& light = Ball("light", {0, 0, 0});
    SceneObject& heavy = Ball("heavy", {5, 0, 0});
    // The two balls start 5 units apart, so they cannot touch and differ only in mass.
    for (auto [object, mass] : {std::pair{&light, 1.0f}, std::pair{&heavy, 10.0f}}) {
        auto* body = object->Get<RigidBody>();
        body->mass = mass;
        body->useGravity = false;
        // A change of velocity, not a force: mass must not divide it, so both bodies end up with
        // the same 55 and 3.
        body->AddVelocityChange({0, 55, 3});
    }
    Frames(1);
    for (SceneObject* object : {&light, &heavy}) {
        glm::vec3 v = object->Get<RigidBody>()->velocity();
        EXPECT_NEAR(v.y, 55.0f, 1e-3f) << object->name;
        EXPECT_NEAR(v.z, 3.0f, 1e-3f) << object->name;
    }
    EXPECT_NEAR(light.transform.position().y, heavy.transform.position().y, 1e-5f);
    // The change already acts in the step that follows it: 55 times 0.02 gives 1.1.
    EXPECT_NEAR(light.transform.position().y, 55.0f * 0.02f, 1e-3f);
}

TEST_F(Bodies, VelocityWrittenByCodeMovesTheBodyAndReadsBack) {
    SceneObject& ball = Ball("ball", {0, 0, 0});
    auto* body = ball.Get<RigidBody>();
    body->useGravity = false;
    body->SetVelocity({2, 0, 0});
    Frames(50);
    // One second at 2 units per second. The narrow tolerance also shows that nothing slows the
    // body down on its way.
    EXPECT_NEAR(ball.transform.position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f);
    body->SetVelocity({0, 0, 0});
    Frames(10);
    // Writing zero stops the body where it is; the position is the same as ten frames before.
    EXPECT_NEAR(ball.transform.position().x, 2.0f, 1e-3f);
}

TEST_F(Bodies, RotationLocksKeepFrozenAxesStill) {
    SceneObject& block = Box("block", {0, 0, 0}, {1, 1, 1});
    auto& body = block.Add<RigidBody>();
    body.useGravity = false;
    // Locks x and z and leaves y free, while the spin set below has a part about all three axes.
    body.freezeRotationX = true;
    body.freezeRotationZ = true;
    body.SetAngularVelocity({3, 2, 3});
    Frames(20);
    glm::vec3 up = block.transform.up();
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);                          // no tilt about x or z
    EXPECT_GT(std::abs(block.transform.forward().x), 0.1f);  // but it turned about y
    // The lock shows in the velocity read back as well, not only in the pose.
    EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-5f);
}

TEST_F(Bodies, AngularVelocityIsCappedByTheMaximum) {
    SceneObject& ball = Ball("ball", {0, 0, 0});
    auto* body = ball.Get<RigidBody>();
    body->useGravity = false;
    body->maxAngularVelocity = 0.7f;
    // Asks for far more than the maximum; the two checks below want the spin cut down to 0.7, not
    // dropped to zero.
    body->SetAngularVelocity({0, 50, 0});
    Frames(1);
    float spin = glm::length(body->angularVelocity());
    EXPECT_LE(spin, 0.7f + 1e-5f);
    EXPECT_GT(spin, 0.65f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& pusher = Character("pusher", {-2, 0, 0});
    SceneObject& ball = Ball("ball", {0, 0.5f, 0});
    // Lets the ball settle on the floor before the pusher starts.
    Frames(10);
    for (int i = 0; i < 50; ++i) {
        // 50 moves of 0.06 make 3 units, from -2 to 1, where the front of the capsule stands at
        // about 1.35.
        pusher.transform.SetPosition(pusher.transform.position() + glm::vec3(0.06f, 0, 0));
        Frames(1);
    }
    EXPECT_NEAR(pusher.transform.position().x, 1.0f, 1e-4f);  // nothing moved it but its transform
    EXPECT_GT(ball.transform.position().x, 1.3f);             // it shoved the ball ahead of it
    // A kinematic body's velocity comes from how far its transform moved in the step: 0.06 in 0.02
    // s is 3 units per second.
    EXPECT_NEAR(pusher.Get<RigidBody>()->velocity().x, 3.0f, 0.05f);
}

TEST_F(Bodies, DynamicBodyMovedByHandIsTeleported) {
    SceneObject& ball = Ball("ball", {0, 0, 0});
    ball.Get<RigidBody>()->useGravity = false;
    ball.Get<RigidBody>()->SetVelocity({1, 0, 0});
    Frames(5);
    // The jump must not be read as motion: the body goes on from the new place with the velocity
    // it had, and five frames at 1 unit per second take it from 10 to 10.1.
    ball.transform.SetPosition({10, 10, 10});
    Frames(5);
    EXPECT_NEAR(ball.transform.position().x, 10.1f, 1e-3f);
    EXPECT_NEAR(ball.transform.position().y, 10.0f, 1e-4f);
}

TEST_F(Bodies, ChildColliderIsPartOfItsAncestorsBody) {
    Box("floor", {0, 0, 0}, {10, 1, 10});
    SceneObject& root = engine.scene.CreateObject("root");
    root.transform.SetPosition({0, 3, 0});
    auto& body = root.Add<RigidBody>();
    // The root stands on a single small foot one unit below it, so without the locks it could tip
    // over and spoil the expected heights.
    body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
    SceneObject& foot = engine.scene.CreateObject("foot", &root.transform);
    foot.transform.SetLocalPosition({0, -1, 0});
    foot.Add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    // Sits on the foot, the object with the collider, although the body belongs to the root; the
    // landing must be reported here.
    auto& log = foot.Add<ContactLog>();
    Frames(150);
    // The foot rests on the floor top (0.5) and carries the root one unit above its centre.
    EXPECT_NEAR(foot.transform.position().y, 0.75f, 0.03f);
    // The foot's 0.75 plus the unit between the two: the whole body is held up by the child's
    // collider.
    EXPECT_NEAR(root.transform.position().y, 1.75f, 0.03f);
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_EQ(log.collisions[0].object->name, "floor");
}

TEST_F(Bodies, DisabledColliderTakesPartInNothing) {
    SceneObject& floor = Box("floor", {0, 0, 0}, {10, 1, 10});
    floor.Get<BoxCollider>()->enabled = false;
    SceneObject& ball = Ball("ball", {0, 3, 0});
    Frames(100);
    // With the floor's collider off, the ball falls straight through where the floor would have
    // stopped it at 1.
    EXPECT_LT(ball.transform.position().y, -5.0f);
    // The query sphere lies at the floor's centre, so it shows that queries leave out disabled
    // colliders as well.
    EXPECT_TRUE(engine.physics.CollidersInSphere({0, 0, 0}, 1.0f).empty());
}
}  // namespace
