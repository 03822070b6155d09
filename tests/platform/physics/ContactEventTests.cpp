/*
 * Checks when collision and trigger events are raised, on which objects, and with what contents.
 * Each test adds contact logs, moves or switches objects between frames and then counts what
 * arrived. A begin event comes once for each time two colliders start to touch: staying in touch
 * adds none, and leaving and returning adds another. Pairs without a body on either side and parts
 * of one body raise nothing. Moves have to be followed by frames, because the events arise during
 * the steps.
 */
#include "PhysicsScene.h"

namespace {
using Contacts = PhysicsScene;

TEST_F(Contacts, BallLandingRaisesOneCollisionBeginOnBothObjectsWithItsContactPoint) {
    SceneObject& floor = Box("floor", {0, 0, 0}, {10, 1, 10});
    SceneObject& ball = Ball("ball", {0, 2, 0});
    auto& onFloor = floor.Add<ContactLog>();
    auto& onBall = ball.Add<ContactLog>();
    Frames(150);  // lands, bounces a little, rests
    // Fatal checks, since the first entry of each log is read below. The small bounces before the
    // ball rests must not count as new landings.
    ASSERT_EQ(onBall.collisions.size(), 1u);
    ASSERT_EQ(onFloor.collisions.size(), 1u);
    const Collision& hit = onBall.collisions[0];
    EXPECT_EQ(hit.object, &floor);
    EXPECT_EQ(hit.collider, floor.Get<BoxCollider>());
    // Each side sees the pair from its own point of view: here the floor's collider is the other
    // one and the ball's own.
    EXPECT_EQ(hit.ownCollider, ball.Get<SphereCollider>());
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // away from the floor, towards the ball
    // The same contact seen from the floor has its normal turned round.
    EXPECT_NEAR(onFloor.collisions[0].contacts[0].normal.y, -1.0f, 1e-3f);
    // The velocity is that of the log's owner minus that of the other object, taken from before
    // the impact. After the bounce it would no longer point down.
    EXPECT_LT(hit.relativeVelocity.y, -4.0f);  // the ball was falling onto a floor that stood still
    EXPECT_TRUE(onBall.triggers.empty());
}

TEST_F(Contacts, TriggerBeginArrivesOncePerEntry) {
    // Covers x from -1 to 1, so the walker starts well outside at -3 and can leave on the far side
    // at 3.
    SceneObject& zone = Box("zone", {0, 1, 0}, {2, 2, 2}, true);
    SceneObject& walker = Character("walker", {-3, 0, 0});
    auto& onZone = zone.Add<ContactLog>();
    auto& onWalker = walker.Add<ContactLog>();
    // Moves at most 0.05 per frame, so the walker crosses the zone's border gradually, as in play.
    // The clamp shortens the last step to what remains, so the loop ends at x without
    // overshooting: the 3 units from -3 to 0 take about 60 frames.
    auto walkTo = [&](float x) {
        while (std::abs(walker.transform.position().x - x) > 1e-4f) {
            float step = std::clamp(x - walker.transform.position().x, -0.05f, 0.05f);
            walker.transform.SetPosition(walker.transform.position() + glm::vec3(step, 0, 0));
            Frames(1);
        }
    };
    walkTo(0.0f);  // in
    Frames(30);    // stays
    EXPECT_EQ(onZone.triggers.size(), 1u);
    ASSERT_EQ(onWalker.triggers.size(), 1u);
    // Each log receives the other object's collider, not its own.
    EXPECT_EQ(onWalker.triggers[0], zone.Get<BoxCollider>());
    EXPECT_EQ(onZone.triggers[0], walker.Get<CapsuleCollider>());
    walkTo(3.0f);  // out
    walkTo(0.5f);  // in again
    // The second begin needs the walk out in between; the 30 frames of standing inside added none.
    EXPECT_EQ(onZone.triggers.size(), 2u);
    EXPECT_EQ(onWalker.triggers.size(), 2u);
    EXPECT_TRUE(onZone.collisions.empty());  // a trigger never collides
}

TEST_F(Contacts, ReenabledTriggerBeginsAgainForWhatStandsInIt) {
    SceneObject& zone = Box("zone", {0, 1, 0}, {2, 2, 2}, true);
    Character("stander", {0, 0, 0});
    auto& log = zone.Add<ContactLog>();
    Frames(3);
    ASSERT_EQ(log.triggers.size(), 1u);
    // The frames run while the collider is off end the contact, so switching it on again starts a
    // new one though neither object has moved.
    zone.Get<BoxCollider>()->enabled = false;
    Frames(3);
    zone.Get<BoxCollider>()->enabled = true;
    Frames(3);
    EXPECT_EQ(log.triggers.size(), 2u);
}

TEST_F(Contacts, KinematicBodiesMeetEachOther) {
    SceneObject& a = Character("a", {0, 0, 0});
    // Two capsules of radius 0.35 touch when closer than 0.7; at 2 units there are 1.3 between
    // them.
    SceneObject& b = Character("b", {2, 0, 0});
    auto& onA = a.Add<ContactLog>();
    auto& onB = b.Add<ContactLog>();
    Frames(2);
    EXPECT_TRUE(onA.collisions.empty());
    b.transform.SetPosition({0.6f, 0, 0});  // capsules of radius 0.35 now overlap
    Frames(2);
    ASSERT_EQ(onA.collisions.size(), 1u);
    ASSERT_EQ(onB.collisions.size(), 1u);
    EXPECT_EQ(onA.collisions[0].object, &b);
    EXPECT_EQ(onB.collisions[0].object, &a);
    // b covers 1.4 units in one 0.02 s step, about 70 units per second towards a. Seen from a, own
    // velocity minus the other's, this is positive x.
    EXPECT_GT(onA.collisions[0].relativeVelocity.x, 10.0f);  // b jumped towards a within one step
    Frames(10);
    EXPECT_EQ(onA.collisions.size(), 1u);  // staying in contact raises nothing more
}

TEST_F(Contacts, StaticSceneryNeverMeetsStaticScenery) {
    SceneObject& floor = Box("floor", {0, 0, 0}, {10, 1, 10});
    // The coin's underside is at 0.35 and the floor's top at 0.5, so the two do overlap. Still
    // nothing is raised, because neither has a RigidBody.
    SceneObject& coin = Box("coin", {0, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, true);
    auto& onFloor = floor.Add<ContactLog>();
    auto& onCoin = coin.Add<ContactLog>();
    Frames(5);
    EXPECT_TRUE(onFloor.triggers.empty());
    EXPECT_TRUE(onCoin.triggers.empty());
}

TEST_F(Contacts, ShrinkingTriggerKeepsItsContactWithoutNewBegins) {
    // A coin that shrinks away while a character stands in it must not be picked up again and again.
    SceneObject& coin = Box("coin", {0, 1, 0}, {1, 1, 1}, true);
    Character("collector", {0, 0, 0});
    auto& log = coin.Add<ContactLog>();
    for (int i = 0; i < 15; ++i) {
        // The scale goes from 1.0 down to 0.3 in steps of 0.05 and does not reach zero. Each
        // change alters the collider's shape, and the contact has to survive that without counting
        // as a new one.
        coin.transform.SetLocalScale(glm::vec3(1.0f - 0.05f * static_cast<float>(i)));
        Frames(1);
    }
    EXPECT_EQ(log.triggers.size(), 1u);
}

TEST_F(Contacts, PartsOfOneBodyNeverMeet) {
    SceneObject& body = Character("body", {0, 0, 0});
    // The child has no body of its own, so its collider belongs to the parent's. The trigger
    // sphere surrounds the parent's capsule and would raise a begin at once if the two were
    // treated as separate.
    SceneObject& reach = engine.scene.CreateObject("reach", &body.transform);
    auto& volume = reach.Add<SphereCollider>();
    volume.radius = 1.0f;
    volume.isTrigger = true;
    volume.center = {0, 1, 0};
    auto& log = body.Add<ContactLog>();
    Frames(5);
    EXPECT_TRUE(log.triggers.empty());
    EXPECT_TRUE(log.collisions.empty());
}

TEST_F(Contacts, EventsSkipDisabledComponentsAndSurviveHandlersThatAddComponents) {
    // Adds a component to the very object whose components are being told of the event, so their
    // list grows during delivery.
    class Grower : public Component {
    public:
        void OnTriggerBegin(Collider&) override { object().Add<ContactLog>(); }
    };
    SceneObject& zone = Box("zone", {0, 1, 0}, {2, 2, 2}, true);
    auto& muted = zone.Add<ContactLog>();
    // Disabled before the first frame, so the begin must pass this log by while the Grower beside
    // it still receives it.
    muted.enabled = false;
    zone.Add<Grower>();
    Character("stander", {0, 0, 0});
    Frames(2);
    EXPECT_TRUE(muted.triggers.empty());
    // The muted log plus one added by the Grower: the count shows that the handler ran exactly
    // once.
    EXPECT_EQ(zone.GetAll<ContactLog>().size(), 2u);
}
}  // namespace

namespace {
TEST_F(Contacts, ContactNamesThePartsOfTwoBodiesThatTouched) {
    // Two kinematic bodies of two parts each; only their right and left hands meet.
    auto twoHanded = [&](const std::string& name, float x) -> SceneObject& {
        // The body sits on the root and the colliders on the hands, 1 unit to each side. Each hand
        // has its own log, so the test can tell which part received the event.
        SceneObject& root = engine.scene.CreateObject(name);
        root.transform.SetPosition({x, 0, 0});
        root.Add<RigidBody>().isKinematic = true;
        for (float side : {-1.0f, 1.0f}) {
            SceneObject& hand = engine.scene.CreateObject(side < 0 ? "left" : "right", &root.transform);
            hand.transform.SetLocalPosition({side, 0, 0});
            hand.Add<SphereCollider>().radius = 0.3f;
            hand.Add<ContactLog>();
        }
        return root;
    };
    SceneObject& a = twoHanded("a", 0.0f);
    SceneObject& b = twoHanded("b", 2.5f);
    Frames(2);
    b.transform.SetPosition({2.2f, 0, 0});  // a's right hand at 1, b's left hand at 1.2
    Frames(2);
    auto* aRight = a.transform.Child("right")->object().Get<ContactLog>();
    auto* aLeft = a.transform.Child("left")->object().Get<ContactLog>();
    auto* bLeft = b.transform.Child("left")->object().Get<ContactLog>();
    ASSERT_EQ(aRight->collisions.size(), 1u);
    // The left hand belongs to the same body but touched nothing, so the event must not be spread
    // over all parts.
    EXPECT_TRUE(aLeft->collisions.empty());
    // Names the hand that was touched, not the root that carries its body.
    EXPECT_EQ(aRight->collisions[0].object, &b.transform.Child("left")->object());
    EXPECT_EQ(aRight->collisions[0].ownCollider, a.transform.Child("right")->object().Get<SphereCollider>());
    ASSERT_EQ(bLeft->collisions.size(), 1u);
}
}  // namespace
