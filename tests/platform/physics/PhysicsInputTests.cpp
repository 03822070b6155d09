/*
 * Feeds broken values to the physics and checks that they are refused with std::invalid_argument
 * before they can spoil the world. There are two moments of refusal: calls check their arguments
 * at once, while fields and transforms accept anything and are checked when a step or a query
 * takes the object up. A refusal must leave the rest usable, so the tests go on with good input
 * afterwards. The last one loads colliders and a body from a JSON template and compares their
 * fields.
 */
#include <functional>
#include <limits>

#include "../../support/TempAssets.h"
#include "PhysicsScene.h"
#include "platform/assets/Template.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/physics/Finite.h"

namespace {
using BadInput = PhysicsScene;

// Constants at namespace scope can be used in the lambdas below without being captured, which the
// captureless ones in the second test rely on.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST_F(BadInput, NonFiniteValuesAreRefusedBeforeTheyReachTheWorld) {
    Box("floor", {0, 0, 0}, {10, 1, 10});
    SceneObject& ball = Ball("ball", {0, 3, 0});
    RigidBody& body = *ball.Get<RigidBody>();
    Physics& physics = engine.physics;
    // One bad argument per entry, with the others valid, so that each refusal can be put down to
    // that argument. A negative radius and a ray direction of zero length are finite but refused
    // too.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"SetVelocity NaN",
         [&] {
             body.SetVelocity({nan, 0, 0});
         }},
        {"SetAngularVelocity inf",
         [&] {
             body.SetAngularVelocity({0, inf, 0});
         }},
        {"AddVelocityChange NaN",
         [&] {
             body.AddVelocityChange({0, 0, nan});
         }},
        {"sphere centre NaN",
         [&] {
             physics.CollidersInSphere({nan, 0, 0}, 1.0f);
         }},
        {"sphere radius NaN",
         [&] {
             physics.CollidersInSphere({0, 0, 0}, nan);
         }},
        {"sphere radius inf",
         [&] {
             physics.CollidersInSphere({0, 0, 0}, inf);
         }},
        {"sphere radius negative",
         [&] {
             physics.CollidersInSphere({0, 0, 0}, -1.0f);
         }},
        {"segment start inf",
         [&] {
             physics.SegmentHits({inf, 0, 0}, {0, 0, 0});
         }},
        {"segment end NaN",
         [&] {
             physics.SegmentHits({0, 0, 0}, {0, nan, 0});
         }},
        {"ray origin NaN",
         [&] {
             physics.RayHits({0, nan, 0}, {0, -1, 0}, 1.0f);
         }},
        {"ray direction inf",
         [&] {
             physics.RayHits({0, 0, 0}, {0, -inf, 0}, 1.0f);
         }},
        {"ray direction zero",
         [&] {
             physics.RayHits({0, 0, 0}, {0, 0, 0}, 1.0f);
         }},
        {"ray distance NaN",
         [&] {
             physics.RayHits({0, 0, 0}, {0, -1, 0}, nan);
         }},
        {"gravity NaN",
         [&] {
             physics.SetGravity({0, nan, 0});
         }},
    };
    // The label tells which entry failed, since they all share this one check.
    for (const auto& [label, call] : calls)
        EXPECT_THROW(call(), std::invalid_argument) << label;
    // Nothing of it stuck: the ball still falls onto the floor as usual.
    Frames(100);
    // The floor's top at 0.5 plus the ball's radius of 0.5, as if none of the calls had been made.
    EXPECT_NEAR(ball.transform.position().y, 1.0f, 0.03f);
    EXPECT_TRUE(IsFinite(body.velocity()));
}

TEST_F(BadInput, BrokenObjectsAreRefusedByTheStepThatWouldTakeThemUp) {
    // Each entry breaks a crate that already has a BoxCollider, either through its transform or
    // collider or by adding a bad body.
    const std::vector<std::pair<const char*, std::function<void(SceneObject&)>>> breakers = {
        {"position NaN",
         [](SceneObject& o) {
             o.transform.SetPosition({nan, 0, 0});
         }},
        {"scale inf",
         [](SceneObject& o) {
             o.transform.SetLocalScale({1, inf, 1});
         }},
        {"box size NaN",
         [](SceneObject& o) {
             o.Get<BoxCollider>()->size = {1, nan, 1};
         }},
        {"mass zero", [](SceneObject& o) { o.Add<RigidBody>().mass = 0.0f; }},
        {"mass NaN", [](SceneObject& o) { o.Add<RigidBody>().mass = nan; }},
        {"max angular velocity inf", [](SceneObject& o) { o.Add<RigidBody>().maxAngularVelocity = inf; }},
    };
    for (const auto& [label, breakIt] : breakers) {
        // A new engine for each entry, since a broken object left in a shared one would make the
        // later steps throw as well.
        Engine fresh{"."};
        SceneObject& object = fresh.scene.CreateObject("crate");
        object.Add<BoxCollider>();
        // Stands outside the try block on purpose of the check: breaking the object must go
        // through without an exception, and only the step may refuse it.
        breakIt(object);
        try {
            fresh.Step(0.02f);
            // Reached only if the step did not throw.
            ADD_FAILURE() << label << ": not refused";
        } catch (const std::invalid_argument& e) {
            // The message has to name the object, so that whoever reads it can find the broken one
            // in a large scene.
            EXPECT_NE(std::string(e.what()).find("crate"), std::string::npos) << label << ": " << e.what();
        }
    }
}

TEST_F(BadInput, MeshColliderWithBadIndicesIsRefusedAndAnEmptyOneMeetsNothing) {
    SceneObject& object = engine.scene.CreateObject("ground");
    auto& mesh = object.Add<MeshCollider>();
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // With three vertices the valid indices are 0 to 2, so 3 points past the end.
    mesh.indices = {0, 1, 3};
    // No frame has run: the query itself takes the collider up and so has to check it.
    EXPECT_THROW(engine.physics.RayHits({0.2f, 1, 0.2f}, {0, -1, 0}, 2.0f), std::invalid_argument);
    // Both indices are in range, but two do not make a whole triangle.
    mesh.indices = {0, 1};
    EXPECT_THROW(engine.physics.RayHits({0.2f, 1, 0.2f}, {0, -1, 0}, 2.0f), std::invalid_argument);
    // No triangles at all is valid input and not an error; the ray just finds nothing.
    mesh.indices.clear();
    EXPECT_TRUE(engine.physics.RayHits({0.2f, 1, 0.2f}, {0, -1, 0}, 2.0f).empty());
    // In this order the triangle faces up, towards the ray. The ray at (0.2, 0.2) lies inside it,
    // as the two add up to less than 1, and it reaches from height 1 down to -1, so it hits once.
    // The earlier refusals must not have stuck to the collider.
    mesh.indices = {0, 2, 1};
    EXPECT_EQ(engine.physics.RayHits({0.2f, 1, 0.2f}, {0, -1, 0}, 2.0f).size(), 1u);
}

TEST(PhysicsTemplates, CollidersAndBodiesLoadFromTemplates) {
    TempAssets files;
    Engine engine{files.root};
    // Has to come before the spawn, which creates components from the type names in the template.
    RegisterPlatformComponents(engine.registry);
    // One object carries all four collider kinds and a body, with the box switched off, so a
    // single spawn covers their fields.
    auto prefab = Template::Parse(R"({"name": "crate", "layer": "Wall", "components": [
        {"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0], "isTrigger": true, "enabled": false},
        {"type": "SphereCollider", "radius": 0.25},
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "direction": 2},
        {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 2, 1]},
        {"type": "RigidBody", "mass": 10, "isKinematic": true, "useGravity": false, "maxAngularVelocity": 0.7,
         "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true}]})",
                                  "Crate.json", engine.assets);
    SceneObject& crate = engine.scene.Spawn(*prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* box = crate.Get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, glm::vec3(1, 2, 3));
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FALSE(box->enabled);
    EXPECT_FLOAT_EQ(crate.Get<SphereCollider>()->radius, 0.25f);
    EXPECT_EQ(crate.Get<CapsuleCollider>()->direction, 2);
    EXPECT_EQ(crate.Get<MeshCollider>()->indices.size(), 3u);
    auto* body = crate.Get<RigidBody>();
    EXPECT_FLOAT_EQ(body->mass, 10.0f);
    EXPECT_TRUE(body->isKinematic && !body->useGravity && body->freezeRotationX && body->freezeRotationZ);
    EXPECT_FLOAT_EQ(body->maxAngularVelocity, 0.7f);
    // The disabled box is counted as well: being switched off keeps a collider out of contacts and
    // queries, not off this list.
    EXPECT_EQ(engine.physics.colliders().size(), 4u);
    // Takes all the loaded parts up into the world once; values refused there would throw and fail
    // the test.
    engine.Step(0.02f);
}
}  // namespace
