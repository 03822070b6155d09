/*
 * Steps a small physics world and checks how bodies behave when joined by hinge and cone-twist
 * joints. The fixture holds a kinematic post and a dynamic arm that start out unjoined; a test
 * joins bodies, advances time with Frames, then reads transforms, velocities and the joint's
 * reported gap. The JointId returned by a join call is the handle for later gap queries and
 * removal, also once the joint is gone. Other tests cover refused arguments, contacts between
 * joined bodies, sleeping, and kinematic motion beside a jolted joint.
 */
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <string>

#include "tests/platform/physics/PhysicsScene.h"

namespace {
constexpr float pi = glm::pi<float>();
}

class Joints : public PhysicsScene {
protected:
    // A box body of `size` centred at `at`.
    SceneObject& Block(const std::string& name, glm::vec3 at, glm::vec3 size, float mass = 1.0f) {
        SceneObject& object = Box(name, at, size);
        // The body is dynamic until a test sets isKinematic, so under gravity a block falls unless
        // something holds it.
        object.Add<RigidBody>().mass = mass;
        return object;
    }
    // A kinematic post to hang things from, and an arm of length 1 reaching from it along +Z.
    SceneObject& post = Box("Post", {0.0f, 5.0f, 0.0f}, glm::vec3(0.2f));
    // The arm spans z 0.1 to 1.1, so its near end touches the post's +Z face, where `anchor` lies.
    SceneObject& arm = Block("Arm", {0.0f, 5.0f, 0.6f}, {0.1f, 0.1f, 1.0f});
    // Members are initialised in declaration order, so this must stay below `post`.
    RigidBody& postBody = post.Add<RigidBody>();

    // A kinematic post is not pulled down by gravity or by the arm. Post and arm exist in all
    // tests of this fixture, so tests with other bodies place them clear of these two.
    Joints() { postBody.isKinematic = true; }

    // How far the arm has turned from where it started, about any axis.
    float Turned() const {
        // The arm starts unrotated, so its local +Z begins as world +Z and along.z is the cosine
        // of the angle turned. The sign is lost: a turn of 1 radian up or down gives 1.
        glm::vec3 along = arm.transform.TransformDirection({0.0f, 0.0f, 1.0f});
        // Rounding can push the cosine slightly past 1, where acos would return NaN.
        return std::acos(std::clamp(along.z, -1.0f, 1.0f));
    }
};

struct HangCase {
    const char* name;
    // Called with the post's body first and the arm's second; the signs of the limits depend on
    // that order.
    std::function<JointId(Physics&, RigidBody&, RigidBody&)> join;
    float reach;  // how far the arm swings from where it started, in radians
};

class HangingArm : public Joints, public ::testing::WithParamInterface<HangCase> {};

// Follows the arm for 150 frames, 3 seconds of simulated time, and keeps the largest values seen.
// The final pose would not do, because the arm may swing back from its limit.
TEST_P(HangingArm, SwingsAsFarAsItsLimitsLetIt) {
    // The joint has to exist before the first frame, or the arm would already have begun to fall.
    JointId joint = GetParam().join(engine.physics, postBody, *arm.Get<RigidBody>());
    float reached = 0.0f;
    float widest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        reached = std::max(reached, Turned());
        widest = std::max(widest, engine.physics.JointGap(joint));
        // The arm's near end in its own space. It started at (0, 5, 0.1), so its distance from
        // there measures the drift independently of what JointGap reports.
        glm::vec3 near = arm.transform.TransformPoint({0.0f, 0.0f, -0.5f});
        widest = std::max(widest, glm::distance(near, glm::vec3(0.0f, 5.0f, 0.1f)));
    }
    // The tolerance works both ways: an arm that stops short fails just as one that breaks through
    // its limit does.
    EXPECT_NEAR(reached, GetParam().reach, 0.1f);
    EXPECT_LT(widest, 0.03f) << "the arm stays on the post";
}

const glm::vec3 anchor{0.0f, 5.0f, 0.1f};
INSTANTIATE_TEST_SUITE_P(
    Limits, HangingArm,
    ::testing::Values(
        // turning the arm down about +X is a positive turn: a hinge that allows it swings down to its limit
        HangCase{"HingeTurnsDownToItsHighLimit",
                 [](Physics& p, RigidBody& a, RigidBody& b) {
                     // A turn by t about +X takes +Z to (0, -sin t, cos t), so a positive angle
                     // points the arm down. The limit of 1 stops it before the vertical at about
                     // 1.57.
                     return p.JoinHinge(a, b, anchor, {1, 0, 0}, 0, 1);
                 },
                 1.0f},
        HangCase{"HingeHeldAtItsLowLimit",
                 [](Physics& p, RigidBody& a, RigidBody& b) {
                     // With 0 as the high limit the downward turn is shut off, and gravity gives
                     // no reason to turn up, so the arm stays level.
                     return p.JoinHinge(a, b, anchor, {1, 0, 0}, -1, 0);
                 },
                 0.0f},
        HangCase{"HingeSwingsPastTheLowestPointToItsLimit",
                 [](Physics& p, RigidBody& a, RigidBody& b) {
                     // The lowest point is at about 1.57 radians, so only the arm's own momentum
                     // can carry it on to 2.
                     return p.JoinHinge(a, b, anchor, {1, 0, 0}, -1, 2);
                 },
                 2.0f},
        HangCase{"UpwardHingeCannotDroop",
                 [](Physics& p, RigidBody& a, RigidBody& b) {
                     // A vertical axis allows turning in the level plane only, and gravity has no
                     // torque about it. The limits span a full turn, so they cannot be what holds
                     // the arm up.
                     return p.JoinHinge(a, b, anchor, {0, 1, 0}, -pi, pi);
                 },
                 0.0f},
        HangCase{"ConeHoldsTheSwing",
                 [](Physics& p, RigidBody& a, RigidBody& b) {
                     // The cone opens around +Z, the arm's starting direction, so the swing limit
                     // of 0.5 is the very angle that Turned measures.
                     return p.JoinConeTwist(a, b, anchor, {0, 0, 1}, 0.5f, 0.2f);
                 },
                 0.5f},
        HangCase{"WideConeSwingsPastTheLowestPoint",
                 [](Physics& p, RigidBody& a, RigidBody& b) {
                     return p.JoinConeTwist(a, b, anchor, {0, 0, 1}, 2.5f, 0.2f);
                 },
                 2.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Joints, AHardBlowToOneLimbCarriesTheWholeChainWithoutTearingIt) {
    // Without gravity the blow is the only source of momentum, which makes the final velocity
    // predictable.
    engine.physics.SetGravity(glm::vec3(0.0f));
    // Three boxes 0.5 high with centres 0.5 apart, so their faces touch at y 0.75 and 1.25, where
    // the two joints are anchored.
    SceneObject& middle = Block("Middle", {3.0f, 1.0f, 0.0f}, {0.3f, 0.5f, 0.3f}, 3.0f);
    SceneObject& top = Block("Top", {3.0f, 1.5f, 0.0f}, {0.3f, 0.5f, 0.3f}, 1.0f);
    SceneObject& bottom = Block("Bottom", {3.0f, 0.5f, 0.0f}, {0.3f, 0.5f, 0.3f}, 1.0f);
    JointId upper = engine.physics.JoinConeTwist(*middle.Get<RigidBody>(), *top.Get<RigidBody>(),
                                                 {3.0f, 1.25f, 0.0f}, {0, 1, 0}, 0.7f, 0.3f);
    JointId lower = engine.physics.JoinHinge(*middle.Get<RigidBody>(), *bottom.Get<RigidBody>(),
                                             {3.0f, 0.75f, 0.0f}, {1, 0, 0}, -0.5f, 1.5f);
    Frames(1);
    // Only the middle body is struck. The change applies to its velocity, so with mass 3 it gains
    // a momentum of 60 along x and 150 along y.
    middle.Get<RigidBody>()->AddVelocityChange({20.0f, 50.0f, 0.0f});
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        // Takes the worse joint in each frame, so a gap that opens for a moment and closes again
        // still counts.
        widest = std::max({widest, engine.physics.JointGap(upper), engine.physics.JointGap(lower)});
    }
    EXPECT_LT(widest, 0.05f);
    // the blow's momentum is shared: the chain moves on at a fifth of the change (3 of 5 mass units, 3/5)
    glm::vec3 shared = (3.0f * middle.Get<RigidBody>()->velocity() + top.Get<RigidBody>()->velocity() +
                        bottom.Get<RigidBody>()->velocity()) /
                       5.0f;
    // The joints only pass momentum around inside the chain, so the mass-weighted mean velocity is
    // 60 / 5 = 12 here and 150 / 5 = 30 for y.
    EXPECT_NEAR(shared.x, 12.0f, 0.3f);
    EXPECT_NEAR(shared.y, 30.0f, 0.6f);
}

TEST_F(Joints, JoinedBodiesDoNotMeetButOthersStill) {
    engine.physics.SetGravity(glm::vec3(0.0f));
    SceneObject& a = Block("A", {5.0f, 1.0f, 0.0f}, glm::vec3(0.5f));
    SceneObject& b = Block("B", {5.3f, 1.0f, 0.0f}, glm::vec3(0.5f));  // overlapping A
    SceneObject& c = Block("C", {5.3f, 1.3f, 0.0f}, glm::vec3(0.5f));  // overlapping B, not joined to it
    // The log sits on B because B overlaps both others. A and C overlap as well, but that pair
    // does not concern B's log.
    auto& log = b.Add<ContactLog>();
    // Joined before the first frame, since the bodies already overlap and a contact would
    // otherwise begin at once.
    engine.physics.JoinConeTwist(*a.Get<RigidBody>(), *b.Get<RigidBody>(), {5.15f, 1.0f, 0.0f}, {1, 0, 0},
                                 0.5f, 0.5f);
    Frames(5);
    // An ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_EQ(&log.collisions[0].collider->object(), &c);
}

TEST_F(Joints, BodiesJoinedThroughAnotherDoNotMeetEither) {
    engine.physics.SetGravity(glm::vec3(0.0f));
    SceneObject& a = Block("A", {5.0f, 1.0f, 0.0f}, glm::vec3(0.5f));
    SceneObject& b = Block("B", {5.0f, 2.0f, 0.0f}, glm::vec3(0.5f));
    SceneObject& c = Block("C", {5.0f, 3.0f, 0.0f}, glm::vec3(0.5f));  // joined to A only through B
    SceneObject& d = Block("D", {8.0f, 1.0f, 0.0f}, glm::vec3(0.5f));  // joined to nothing
    auto& log = a.Add<ContactLog>();
    engine.physics.JoinConeTwist(*a.Get<RigidBody>(), *b.Get<RigidBody>(), {5.0f, 1.5f, 0.0f}, {0, 1, 0},
                                 0.5f, 0.5f);
    engine.physics.JoinConeTwist(*b.Get<RigidBody>(), *c.Get<RigidBody>(), {5.0f, 2.5f, 0.0f}, {0, 1, 0},
                                 0.5f, 0.5f);
    // The boxes stand 0.5 apart here, so A's log is still empty when the others are moved onto it.
    Frames(2);
    // C and D are put into A at mirrored offsets of 0.2 in x and y. D is the control: its contact
    // proves that an overlap of this depth is reported, so C's absence is due to the chain of
    // joints.
    c.transform.SetPosition({5.2f, 1.2f, 0.0f});
    d.transform.SetPosition({4.8f, 0.8f, 0.0f});
    Frames(3);
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_EQ(&log.collisions[0].collider->object(), &d);
}

// Ends a joint in three ways: by removing it, by destroying one RigidBody, and by destroying the
// whole object. After each the joint must be gone and the hung body must fall.
TEST_F(Joints, AJointGoesWithEitherBodyOrWhenRemoved) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        SceneObject& top = Block("Top", {0.0f, 10.0f, 10.0f}, glm::vec3(0.3f));
        SceneObject& hung = Block("Hung", {0.0f, 9.5f, 10.0f}, glm::vec3(0.3f));
        top.Get<RigidBody>()->isKinematic = true;
        JointId joint = engine.physics.JoinHinge(*top.Get<RigidBody>(), *hung.Get<RigidBody>(),
                                                 {0.0f, 9.75f, 10.0f}, {1, 0, 0}, -1.0f, 1.0f);
        Frames(10);
        EXPECT_LT(hung.transform.position().y, 9.5f + 1e-3f);
        // Ten frames are 0.2 seconds, in which a free fall at 9.8 m/s² would drop the body by
        // about 0.2, to 9.3.
        EXPECT_GT(hung.transform.position().y, 9.4f) << "held by the joint";
        if (way == 0)
            engine.physics.RemoveJoint(joint);
        if (way == 1)
            engine.scene.Destroy(*top.Get<RigidBody>());
        if (way == 2)
            engine.scene.Destroy(top);
        Frames(40);
        EXPECT_EQ(engine.physics.jointCount(), 0u);
        // The id now names no joint, and asking for its gap gives exactly 0 rather than an error.
        EXPECT_EQ(engine.physics.JointGap(joint), 0.0f);
        EXPECT_LT(hung.transform.position().y, 7.5f) << "falls free";
        // Removing a joint that is already gone has to do nothing, however it went.
        engine.physics.RemoveJoint(joint);
        engine.scene.Destroy(hung);
        // In the last way `top` has already been destroyed, so its reference must not be used
        // again.
        if (way != 2)
            engine.scene.Destroy(top);
        // Lets the destruction take effect before the next round builds bodies in the same place.
        Frames(1);
    }
}

TEST_F(Joints, TwoHeldBodiesKeepTheirJointAndTakeItUpWhenLetGo) {
    SceneObject& hung = Block("Hung", {0.0f, 5.0f, 2.0f}, glm::vec3(0.3f));
    RigidBody& hungBody = *hung.Get<RigidBody>();
    // With both ends kinematic there is nothing the joint could move, yet it has to stay
    // registered for later.
    hungBody.isKinematic = true;
    JointId joint =
        engine.physics.JoinConeTwist(postBody, hungBody, {0.0f, 5.0f, 1.0f}, {0, 0, 1}, 0.3f, 0.3f);
    Frames(10);
    EXPECT_LT(engine.physics.JointGap(joint), 1e-4f);
    hungBody.isKinematic = false;
    Frames(100);
    EXPECT_LT(engine.physics.JointGap(joint), 0.02f);
    // The body's centre is 1 from the anchor, so a cone of 0.3 lets it sink by sin 0.3, about 0.3,
    // to roughly 4.7. Unjoined it would fall many metres in these 100 frames.
    EXPECT_GT(hung.transform.position().y, 4.3f) << "held within the cone";
}

TEST_F(Joints, BadJointsAreRefusedAndChangeNothing) {
    // A second engine has its own physics world, so its bodies cannot be joined to ones in this
    // world.
    Engine other{"."};
    SceneObject& stranger = other.scene.CreateObject("Stranger");
    RigidBody& strangerBody = stranger.Add<RigidBody>();
    RigidBody& armBody = *arm.Get<RigidBody>();
    const float inf = INFINITY;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"self",
         [&] {
             engine.physics.JoinHinge(armBody, armBody, anchor, {1, 0, 0}, 0, 1);
         }},
        {"stranger",
         [&] {
             engine.physics.JoinHinge(armBody, strangerBody, anchor, {1, 0, 0}, 0, 1);
         }},
        {"anchor",
         [&] {
             engine.physics.JoinHinge(postBody, armBody, {0, NAN, 0}, {1, 0, 0}, 0, 1);
         }},
        {"zero axis",
         [&] {
             engine.physics.JoinConeTwist(postBody, armBody, anchor, {0, 0, 0}, 1, 1);
         }},
        {"endless axis",
         [&] {
             engine.physics.JoinConeTwist(postBody, armBody, anchor, {inf, 0, 0}, 1, 1);
         }},
        {"negative swing",
         [&] {
             engine.physics.JoinConeTwist(postBody, armBody, anchor, {1, 0, 0}, -1, 1);
         }},
        {"NaN twist",
         [&] {
             // NaN compares false with everything, so a plain test for a value below zero would
             // let it pass.
             engine.physics.JoinConeTwist(postBody, armBody, anchor, {1, 0, 0}, 1, NAN);
         }},
        {"crossed limits",
         [&] {
             engine.physics.JoinHinge(postBody, armBody, anchor, {1, 0, 0}, 1, -1);
         }},
        {"endless limit",
         [&] {
             engine.physics.JoinHinge(postBody, armBody, anchor, {1, 0, 0}, 0, inf);
         }},
    };
    for (const auto& [name, join] : cases)
        EXPECT_THROW(join(), std::invalid_argument) << name;
    EXPECT_EQ(engine.physics.jointCount(), 0u);
    // The world must still step after the refusals, with no trace of the NaN or infinite
    // arguments.
    Frames(10);
}

// A sleeping body stops and stays where it is until it is hit or set moving; one that may not sleep, or a
// kinematic one, ignores the request.
TEST_F(Joints, ASleepingBodyStaysPutUntilSomethingWakesIt) {
    // Without gravity a body moves only by the velocity it is given or by being hit.
    engine.physics.SetGravity(glm::vec3(0.0f));
    struct Way {
        const char* name;
        bool canSleep;
        std::function<void(RigidBody&, SceneObject&)> wake;
        bool moves;  // after the wake
    };
    const std::vector<Way> ways = {
        {"left asleep", true, [](RigidBody&, SceneObject&) {}, false},
        {"set moving by code", true,
         [](RigidBody& b, SceneObject&) {
             b.AddVelocityChange({0, 0, 2});
         },
         true},
        {"hit by a moving body", true,
         [](RigidBody&, SceneObject& hitter) {
             // The facing sides are 1.5 apart, so at 4 m/s the hit comes after about 19 of the 40
             // frames.
             hitter.Get<RigidBody>()->SetVelocity({-4, 0, 0});
         },
         true},
        {"not allowed to sleep", false, [](RigidBody&, SceneObject&) {}, true},
    };
    // Bodies from earlier rounds are left in the world, so each round moves 10 further along.
    float x = 20.0f;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SceneObject& sleeper = Block("Sleeper", {x, 0.0f, 0.0f}, glm::vec3(0.5f));
        SceneObject& hitter = Block("Hitter", {x + 2.0f, 0.0f, 0.0f}, glm::vec3(0.5f));
        RigidBody& body = *sleeper.Get<RigidBody>();
        body.canSleep = way.canSleep;
        // The body has to be moving when asked to sleep; a resting one would stay put whether or
        // not Sleep worked.
        body.SetVelocity({0.0f, 1.0f, 0.0f});
        Frames(2);
        body.Sleep();
        Frames(1);
        glm::vec3 held = sleeper.transform.position();
        Frames(10);
        // Compared with exactly zero, so not even a slow creep is accepted. The body that may not
        // sleep drifts 1 m/s for 0.2 seconds, about 0.2.
        EXPECT_EQ(glm::distance(held, sleeper.transform.position()) > 0.0f, !way.canSleep) << "asleep";
        way.wake(body, hitter);
        Frames(40);
        EXPECT_EQ(glm::distance(held, sleeper.transform.position()) > 0.05f, way.moves);
        x += 10.0f;
    }
}

// While a blow's joints are stepped finely the rest of the world moves as ever: a kinematic body goes
// its own way at its own speed and shoves what it meets just as far.
TEST_F(Joints, FineStepsLeaveKinematicBodiesTheirSpeedAndShove) {
    // The top of the floor is at y 0 and it covers z 20 to 40, enough for both lanes at z 25 and
    // 35.
    Box("Floor", {0.0f, -0.5f, 30.0f}, {20.0f, 1.0f, 20.0f});
    float shoved[2] = {0.0f, 0.0f};
    // The first round leaves the joint alone and serves as the reference; the second jolts the
    // trunk in each frame of the push.
    for (int jolted = 0; jolted < 2; ++jolted) {
        SCOPED_TRACE(jolted);
        float z = 25.0f + 10.0f * static_cast<float>(jolted);
        SceneObject& pusher = Character("Pusher", {-2.0f, 0.0f, z});
        SceneObject& ball = Ball("Ball", {0.0f, 0.5f, z});
        SceneObject& limb = Block("Limb", {8.0f, 3.0f, z}, glm::vec3(0.3f));
        SceneObject& trunk = Block("Trunk", {8.0f, 3.5f, z}, glm::vec3(0.3f));
        engine.physics.JoinConeTwist(*trunk.Get<RigidBody>(), *limb.Get<RigidBody>(), {8.0f, 3.25f, z},
                                     {0, -1, 0}, 0.5f, 0.5f);
        Frames(10);
        glm::vec3 ballStart = ball.transform.position();
        for (int i = 0; i < 50; ++i) {
            if (jolted)
                trunk.Get<RigidBody>()->AddVelocityChange({0.0f, 0.0f, 0.1f});
            // A step of 0.06 per frame of 0.02 seconds is 3 m/s, the velocity the kinematic body
            // must report though it was only moved by its transform.
            pusher.transform.SetPosition(pusher.transform.position() + glm::vec3(0.06f, 0, 0));
            Frames(1);
            EXPECT_NEAR(pusher.Get<RigidBody>()->velocity().x, 3.0f, 0.05f) << "step " << i;
        }
        shoved[jolted] = ball.transform.position().x - ballStart.x;
        engine.scene.Destroy(pusher);
        engine.scene.Destroy(ball);
        engine.scene.Destroy(limb);
        engine.scene.Destroy(trunk);
        Frames(1);
    }
    // Makes sure the ball was really pushed; otherwise two shoves of zero would satisfy the
    // comparison below.
    EXPECT_GT(shoved[0], 0.5f);
    EXPECT_NEAR(shoved[1], shoved[0], 0.1f);
}
