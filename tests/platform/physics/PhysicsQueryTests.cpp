/*
 * Checks the spatial queries of the physics world: segment tests, sphere overlaps and ray casts.
 * Most tests place colliders and query at once, without stepping a frame, so a query has to take
 * account of the current transforms, layers and active flags by itself. Results are checked for
 * which colliders are found, in what order, and at which distance the reach ends. Destroying an
 * object is different, as it is checked after a frame has run.
 */
#include <algorithm>

#include "PhysicsScene.h"

namespace {
using Queries = PhysicsScene;

TEST_F(Queries, WallBlocksSegmentOnItsLayerOnly) {
    // The wall fills x -0.1 to 0.1 and z -2 to 2; the misses below end at x -0.2 or run past at z
    // 3.
    SceneObject& wall = Box("wall", {0, 1, 0}, {0.2f, 2, 4});
    wall.layer = Layers::Index("Wall");
    glm::vec3 from(-3, 1, 0);
    glm::vec3 to(3, 1, 0);
    EXPECT_TRUE(engine.physics.SegmentHits(from, to, Layers::Mask({"Wall"})));
    EXPECT_FALSE(engine.physics.SegmentHits(from, to, Layers::Mask({"Default"})));
    EXPECT_FALSE(engine.physics.SegmentHits(from, {-0.2f, 1, 0}, Layers::Mask({"Wall"})));    // stops short
    EXPECT_FALSE(engine.physics.SegmentHits({-3, 1, 3}, {3, 1, 3}, Layers::Mask({"Wall"})));  // passes beside
    // No frame runs between this move and the next queries, so they must notice the new position
    // themselves.
    wall.transform.SetPosition({0, 1, 3});                                                    // moved by hand
    EXPECT_TRUE(engine.physics.SegmentHits({-3, 1, 3}, {3, 1, 3}, Layers::Mask({"Wall"})));
    EXPECT_FALSE(engine.physics.SegmentHits(from, to, Layers::Mask({"Wall"})));
}

TEST_F(Queries, ColliderUnderMovedAncestorIsFoundWhereItNowStands) {
    // Each query has already seen the box once, so a placement kept from that sync would be stale.
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(SceneObject& grandparent, SceneObject& parent, SceneObject& box, SceneObject& other);
    };
    const Case cases[] = {
        {"grandparent moved",
         [](SceneObject& g, SceneObject&, SceneObject&, SceneObject&) {
             g.transform.SetPosition({0, 0, 5});
         }},
        {"grandparent turned",
         [](SceneObject& g, SceneObject&, SceneObject&, SceneObject&) {
             g.transform.SetRotation(EulerDegrees({0, 90, 0}));
         }},
        {"grandparent scaled", [](SceneObject& g, SceneObject&, SceneObject&,
                                  SceneObject&) { g.transform.SetLocalScale(glm::vec3(3.0f)); }},
        {"grandparent moved twice",
         [](SceneObject& g, SceneObject&, SceneObject&, SceneObject&) {
             // No query comes between the two moves, so the second one must count even though the
             // first was not yet taken up.
             g.transform.SetPosition({0, 0, 2});
             g.transform.SetPosition({0, 0, 5});
         }},
        {"box moved under another parent",
         [](SceneObject&, SceneObject&, SceneObject& b, SceneObject& o) {
             // With false the box keeps its local offset of zero instead of its world position, so
             // it jumps to (3, 0, 5).
             b.transform.SetParent(&o.transform, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine per case, so that no placement carries over from the case before.
        Engine world{"."};
        SceneObject& grandparent = world.scene.CreateObject("grandparent");
        SceneObject& parent = world.scene.CreateObject("parent", &grandparent.transform);
        parent.transform.SetLocalPosition({3, 0, 0});
        SceneObject& box = world.scene.CreateObject("box", &parent.transform);
        box.Add<BoxCollider>().size = glm::vec3(0.5f);
        SceneObject& other = world.scene.CreateObject("other");
        other.transform.SetPosition({3, 0, 5});
        // a miss and a hit before the change, both syncing the box where it first stood
        EXPECT_FALSE(world.physics.SegmentHits({3, 2, 5}, {3, -2, 5}, ~0u));
        EXPECT_TRUE(world.physics.SegmentHits({3, 2, 0}, {3, -2, 0}, ~0u));
        c.change(grandparent, parent, box, other);
        glm::vec3 now = box.transform.position();
        // A vertical segment through wherever the box stands now, so the check fits all the
        // changes without listing their results.
        EXPECT_TRUE(world.physics.SegmentHits(now + glm::vec3(0, 2, 0), now - glm::vec3(0, 2, 0), ~0u));
        // The old place must be empty too. When scaled by 3, for instance, the box moves to x 9
        // and reaches only from 8.25 to 9.75.
        EXPECT_FALSE(world.physics.SegmentHits({3, 2, 0}, {3, -2, 0}, ~0u));
    }
}

TEST_F(Queries, CollidersInSphereFindsColliderThatOnlyReachesIn) {
    // Centres 3.4 from the query point, all outside the radius of 3; only the wide box's face comes
    // within 2.9 of it.
    SceneObject& wide = Box("wide", {3.4f, 0, 0}, {1, 1, 1});
    // Its nearest face is at 3.3, beyond the radius of 3.
    Box("narrow", {-3.4f, 0, 0}, {0.2f, 0.2f, 0.2f});
    SceneObject& trigger = Box("trigger", {0, 3.4f, 0}, {1, 1, 1}, true);
    SceneObject& off = Box("off", {0, 0, 3.4f}, {1, 1, 1});
    // Same size and distance as the wide box, so being inactive is the only thing that keeps it
    // out.
    off.SetActive(false);
    std::vector<Collider*> found = engine.physics.CollidersInSphere({0, 0, 0}, 3.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], wide.Get<BoxCollider>());
    EXPECT_EQ(found[1], trigger.Get<BoxCollider>());  // triggers count, in creation order
}

TEST_F(Queries, CollidersInSphereFindsEachPartOfABody) {
    SceneObject& character = Character("character", {0, 0, 0});
    SceneObject& hand = engine.scene.CreateObject("hand", &character.transform);
    // The hand fills x 0.4 to 0.8 at its widest. A query sphere around x 1 with radius 0.3 starts
    // at 0.7 and so misses the capsule, whose radius is 0.35.
    hand.transform.SetLocalPosition({0.6f, 1, 0});
    // The hand has no body of its own and hangs under the character's, yet a query must name the
    // hand's collider, not the capsule.
    hand.Add<SphereCollider>().radius = 0.2f;
    Frames(1);
    std::vector<Collider*> nearHand = engine.physics.CollidersInSphere({1.0f, 1, 0}, 0.3f);
    ASSERT_EQ(nearHand.size(), 1u);
    EXPECT_EQ(nearHand[0], hand.Get<SphereCollider>());
    EXPECT_EQ(engine.physics.CollidersInSphere({0, 1, 0}, 2.0f).size(), 2u);
}

TEST_F(Queries, RayHitsReturnsEveryColliderNearestFirst) {
    SceneObject& far = Box("far", {0, -5, 0}, {4, 1, 4});
    SceneObject& nearer = Box("near", {0, -2, 0}, {4, 1, 4}, true);
    SceneObject& mesh = engine.scene.CreateObject("mesh");
    mesh.transform.SetPosition({0, -3.5f, 0});
    auto& quad = mesh.Add<MeshCollider>();
    quad.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Both triangles are wound to face +Y, towards the ray that comes from above.
    quad.indices = {0, 2, 1, 0, 3, 2};
    // At x = z = 0.1 the ray meets the diagonal shared by the quad's two triangles, and the mesh
    // must still count as a single hit.
    std::vector<RayHit> hits = engine.physics.RayHits({0.1f, 0, 0.1f}, {0, -1, 0}, 10.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, nearer.Get<BoxCollider>());
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hits[1].collider, &quad);
    EXPECT_NEAR(hits[1].point.y, -3.5f, 1e-3f);
    EXPECT_EQ(hits[2].collider, far.Get<BoxCollider>());
    // The surfaces lie 1.5, 3.5 and 4.5 below the origin, so a length of 4 leaves out the last.
    EXPECT_EQ(engine.physics.RayHits({0.1f, 0, 0.1f}, {0, -1, 0}, 4.0f).size(), 2u);
    // An infinite length is a valid way to ask for no limit.
    EXPECT_EQ(
        engine.physics.RayHits({0.1f, 0, 0.1f}, {0, -1, 0}, std::numeric_limits<float>::infinity()).size(),
        3u);
    nearer.layer = Layers::Index("Wall");
    EXPECT_EQ(engine.physics.RayHits({0.1f, 0, 0.1f}, {0, -1, 0}, 10.0f, Layers::Mask({"Wall"})).size(), 1u);
}

TEST_F(Queries, ShortDownwardRayFromFeetOnTheFloorFindsTheFloor) {
    // A character whose feet rest on, or a hair inside, the floor still finds it under them.
    SceneObject& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    // The last height starts the ray inside the box, which must be reported all the same.
    for (float feet : {0.05f, 0.0f, -0.005f}) {
        std::vector<RayHit> hits = engine.physics.RayHits({0, feet, 0}, {0, -1, 0}, 0.1f);
        ASSERT_EQ(hits.size(), 1u) << "feet at " << feet;
        EXPECT_EQ(hits[0].collider, floor.Get<BoxCollider>());
    }
    EXPECT_TRUE(engine.physics.RayHits({0, 0.2f, 0}, {0, -1, 0}, 0.1f).empty());
}

TEST_F(Queries, DestroyedColliderIsGoneAfterItsFrame) {
    SceneObject& wall = Box("wall", {0, 1, 0}, {0.2f, 2, 4});
    EXPECT_TRUE(engine.physics.SegmentHits({-3, 1, 0}, {3, 1, 0}));
    engine.scene.Destroy(wall);
    Frames(1);
    EXPECT_FALSE(engine.physics.SegmentHits({-3, 1, 0}, {3, 1, 0}));
    // The collider must also leave the world's own list, not just stop being hit.
    EXPECT_TRUE(engine.physics.colliders().empty());
}
}  // namespace
