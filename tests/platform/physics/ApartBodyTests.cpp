#include <algorithm>
#include <memory>
#include <vector>

#include "PhysicsScene.h"

namespace {
// A floor, a trigger plate, a ball and a kinematic character in play, one above the other, and a block apart
// from play that falls through the middle of them all. The ball drops onto the character's head.
class ApartBodies : public PhysicsScene {
protected:
    // Runs before each test's body, so that tests may change flags and positions before the first
    // step.
    ApartBodies() { Build(*this); }

    struct Built {
        SceneObject* plate;
        SceneObject* character;
        SceneObject* ball;
        SceneObject* block;
    };
    // A template because the world is built both in the fixture and in a SecondWorld; the helpers
    // are called through the concrete type, where each of the two has access to them.
    template <class World>
    static Built Build(World& world) {
        Built built;
        // Boxes are placed by their centre, so the floor's top lies at 0.5 and the block, 0.5
        // high, comes to rest with its centre at 0.75.
        world.Box("floor", {0, 0, 0}, {10, 1, 10});
        built.plate = &world.Box("plate", {0, 4, 0}, {2, 0.5f, 2}, true);
        built.character = &world.Character("character", {0, 0.6f, 0});
        built.ball = &world.Ball("ball", {0, 3.2f, 0}, 0.4f);
        built.block = &world.Box("block", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
        // The `template` keyword is needed since the block's type depends on World. The flag is
        // set before any step, so the block starts out apart.
        built.block->template Add<RigidBody>().apartFromPlay = true;
        for (SceneObject* object : {built.plate, built.character, built.ball, built.block})
            object->template Add<ContactLog>();
        return built;
    }
    // Expects an object that carries a ContactLog; the floor has none, so it must not be passed
    // here.
    int EventsOf(const SceneObject* object) const {
        const ContactLog* log = object->Get<ContactLog>();
        return static_cast<int>(log->collisions.size() + log->triggers.size());
    }
    // The name must exist in the scene, because the result is dereferenced unchecked.
    SceneObject& Find(const char* name) { return *engine.scene.FindNamed(name); }
};

// The same world in an engine of its own, to play beside the fixture's.
struct SecondWorld : PhysicsScene {
    // A gtest fixture is abstract until it has a test body; the empty one lets this world be
    // created as a plain local object.
    void TestBody() override {}
    using PhysicsScene::Ball;
    using PhysicsScene::Box;
    using PhysicsScene::Character;
    using PhysicsScene::engine;
    using PhysicsScene::Frames;
};

TEST_F(ApartBodies, LandOnTheSceneryThroughEverythingInPlay) {
    SceneObject& block = Find("block");
    // Without gravity the ball hovers in the block's way, where even a slight push would show in
    // its position.
    Find("ball").Get<RigidBody>()->useGravity = false;
    Frames(150);
    EXPECT_NEAR(block.transform.position().y, 0.75f, 0.03f) << "it rests on the floor";
    EXPECT_NEAR(Find("ball").transform.position().y, 3.2f, 1e-4f) << "the ball in its way was not pushed";
    // The block is in the list too: its landing on the floor must raise nothing on its own log
    // either.
    for (const char* name : {"plate", "character", "ball", "block"})
        EXPECT_EQ(EventsOf(&Find(name)), 0) << name;
}

TEST_F(ApartBodies, LandWhereTheSceneryIsNow) {
    Frames(150);
    // the floor sinks and grows thicker under the resting block: its copy apart from play goes with it
    SceneObject& floor = Find("floor");
    // With the centre at -2 and a height of 2 the top comes to -1, and the block should rest at
    // -0.75. Had only the move been followed, it would rest at -1.25, so the expected height
    // proves that the new size arrived as well.
    floor.transform.SetPosition({0, -2, 0});
    floor.Get<BoxCollider>()->size = {10, 2, 10};
    Frames(150);
    EXPECT_NEAR(Find("block").transform.position().y, -0.75f, 0.03f);
}

TEST_F(ApartBodies, AreLeftOutOfQueries) {
    Frames(150);
    SceneObject& block = Find("block");
    glm::vec3 inside = block.transform.position();
    // Both queries reach the floor under the block too, so an answer that is empty for any other reason
    // does not pass for one that leaves the block out.
    std::vector<const SceneObject*> inSphere, onRay;
    for (Collider* found : engine.physics.CollidersInSphere(inside, 0.3f))
        inSphere.push_back(&found->object());
    for (const RayHit& hit : engine.physics.RayHits(inside + glm::vec3(0, 2, 0), {0, -1, 0}, 5.0f))
        onRay.push_back(&hit.collider->object());
    for (const auto* found : {&inSphere, &onRay}) {
        EXPECT_NE(std::find(found->begin(), found->end(), &Find("floor")), found->end());
        EXPECT_EQ(std::find(found->begin(), found->end(), &block), found->end());
    }
}

TEST_F(ApartBodies, StandStillWhileNotSimulatedAndPlayGoesOnTheSame) {
    SecondWorld drawn;
    Build(drawn);
    // Only the fixture's engine stops simulating what is apart from play; the second world keeps
    // its pictures on for comparison.
    engine.pictures = false;
    Frames(100);
    drawn.Frames(100);
    EXPECT_EQ(Find("block").transform.position(), glm::vec3(0, 5, 0));
    EXPECT_LT(drawn.engine.scene.FindNamed("block")->transform.position().y, 1.0f);
    SceneObject& ball = Find("ball");
    // Compared exactly, not within a tolerance: after equally many frames, whether the block was
    // simulated must make no difference to play.
    EXPECT_EQ(ball.transform.position(), drawn.engine.scene.FindNamed("ball")->transform.position());
    for (const char* name : {"plate", "character", "ball"})
        EXPECT_EQ(EventsOf(&Find(name)), EventsOf(drawn.engine.scene.FindNamed(name))) << name;
    // Without this, the equal counts above could be met by two worlds in which nothing happened.
    EXPECT_GT(EventsOf(&ball), 0) << "the ball landed on the character";
    // back in the picture, the block falls from where it stood
    engine.pictures = true;
    Frames(150);
    EXPECT_NEAR(Find("block").transform.position().y, 0.75f, 0.03f);
}

TEST_F(ApartBodies, ComeBackIntoPlayWhenTheirBodyDoes) {
    Frames(150);
    SceneObject& block = Find("block");
    block.Get<RigidBody>()->apartFromPlay = false;
    // One step is enough for the cleared flag to take effect.
    Frames(1);
    bool found = false;
    for (Collider* collider : engine.physics.CollidersInSphere(block.transform.position(), 0.1f))
        found = found || &collider->object() == &block;
    EXPECT_TRUE(found);
}

TEST_F(ApartBodies, AreJoinedOnlyToBodiesOnTheirOwnSide) {
    // Posts are kinematic, so they stay in the air and a body joined to one either hangs or falls.
    auto post = [this](const char* name, glm::vec3 at, bool apart) -> RigidBody& {
        RigidBody& body = Box(name, at, glm::vec3(0.2f)).Add<RigidBody>();
        body.isKinematic = true;
        body.apartFromPlay = apart;
        return body;
    };
    RigidBody& inPlay = post("post", {3, 5.5f, 0}, false);
    RigidBody& apart = post("apartPost", {-3, 5.5f, 0}, true);
    SceneObject& hanger = Box("hanger", {3, 4.5f, 0}, glm::vec3(0.5f));
    hanger.Add<RigidBody>().apartFromPlay = true;
    SceneObject& block = Find("block");
    // Moved before the first step to mirror the hanger, so the two joints differ only in which
    // side their post is on. At x = -3 it is also clear of the plate, which ends at -1.
    block.transform.SetPosition({-3, 4.5f, 0});
    engine.physics.JoinConeTwist(inPlay, *hanger.Get<RigidBody>(), {3, 5.25f, 0}, {0, -1, 0}, 0.5f, 0.5f);
    engine.physics.JoinConeTwist(apart, *block.Get<RigidBody>(), {-3, 5.25f, 0}, {0, -1, 0}, 0.5f, 0.5f);
    Frames(100);
    // The floor lies below x = 3 too, so a hanger that is not held ends up at about 0.75.
    EXPECT_LT(hanger.transform.position().y, 1.0f) << "a joint across the sides holds nothing";
    EXPECT_NEAR(block.transform.position().y, 4.5f, 0.05f) << "a joint on one side holds";
}
}  // namespace
