/*
 * Checks how local placement, parents and world placement fit together, with positions worked out
 * by hand. Objects come from a real engine scene, because transforms belong to scene objects.
 * World placement is remembered between reads, so the longest test reads a leaf before each change
 * to something above it and then expects the new value. The rest covers aiming, angle conversion
 * and how inactivity passes down to children.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>

#include "platform/engine/Engine.h"

namespace {
// Compares each component within 1e-4, since rotations by 90 degrees leave small rounding errors.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine{"."};
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return engine.scene.CreateObject(name, parent).transform;
    }
};

TEST_F(TransformTest, WorldPlacementComposesParents) {
    Transform& parent = Make("parent");
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalRotation(EulerDegrees({0, 90, 0}));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0,0,1) doubles to (0,0,2), turns to (2,0,0) and
    // moves by 1 to (3,0,0). Another order would land elsewhere.
    ExpectNear(child.position(), {3, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    // Undoes the same steps in reverse and returns to the child's local position.
    ExpectNear(parent.InverseTransformPoint({3, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    Transform& holder = Make("holder");
    holder.SetLocalPosition({5, 0, 0});
    Transform& kept = Make("kept");
    kept.SetLocalPosition({1, 1, 1});
    kept.SetParent(&holder, true);
    ExpectNear(kept.position(), {1, 1, 1});
    // Keeping the world position means the local one must make up for the holder: 1 - 5 = -4.
    ExpectNear(kept.localPosition(), {-4, 1, 1});

    Transform& moved = Make("moved");
    moved.SetLocalPosition({1, 1, 1});
    moved.SetParent(&holder, false);
    // Here the local position stays (1,1,1), so the world position shifts to 5 + 1 = 6.
    ExpectNear(moved.position(), {6, 1, 1});
}

// World placement is kept between reads; every kind of move above an object must show below it.
TEST_F(TransformTest, WorldPlacementFollowsEveryMoveOfAnAncestorAfterItWasRead) {
    Transform& root = Make("root");
    Transform& middle = Make("middle", &root);
    Transform& leaf = Make("leaf", &middle);
    leaf.SetLocalPosition({0, 0, 1});
    Transform& other = Make("other");
    other.SetLocalPosition({0, 10, 0});
    struct Move {
        const char* label;
        std::function<void()> apply;
        glm::vec3 leafAt;
    };
    // The moves build on each other, so their order matters and an entry cannot be taken out
    // alone. After the turn the leaf is at (1,0,0) + (1,0,0) = (2,0,0); scaling the middle by 3
    // makes it (3,0,0) + (1,0,0) = (4,0,0). Moving under other at height 10 gives the middle a
    // local y of -10, so lowering other to 5 puts the leaf at -5, and returning to the root with
    // that local value puts it at -10.
    const Move moves[] = {
        {"root moved",
         [&] {
             root.SetLocalPosition({1, 0, 0});
         },
         {1, 0, 1}},
        {"root turned",
         [&] {
             root.SetLocalRotation(EulerDegrees({0, 90, 0}));
         },
         {2, 0, 0}},
        {"middle scaled",
         [&] {
             middle.SetLocalScale({3, 3, 3});
         },
         {4, 0, 0}},
        {"root placed in the world",
         [&] {
             root.SetPosition({0, 0, 0});
         },
         {3, 0, 0}},
        {"root turned in the world", [&] { root.SetRotation(glm::quat(1, 0, 0, 0)); }, {0, 0, 3}},
        {"middle put under another, keeping its place", [&] { middle.SetParent(&other, true); }, {0, 0, 3}},
        {"other moved",
         [&] {
             other.SetLocalPosition({0, 5, 0});
         },
         {0, -5, 3}},
        {"middle put back, keeping its local placement",
         [&] { middle.SetParent(&root, false); },
         {0, -10, 3}},
    };
    for (const Move& move : moves) {
        (void)leaf.position();  // read, so that the placement is kept
        move.apply();
        SCOPED_TRACE(move.label);
        ExpectNear(leaf.position(), move.leafAt);
        // The matrix applied to the origin yields the leaf's position, so a matrix left stale
        // beside a fresh position would be noticed.
        ExpectNear(leaf.localToWorldMatrix() * glm::vec4(0, 0, 0, 1), move.leafAt);
    }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = Make("looker");
    t.SetPosition({0, 0, 0});
    t.LookAt({3, 0, 3});
    // The direction to the target is (3,0,3), which has length 1 once normalised.
    ExpectNear(t.forward(), glm::normalize(glm::vec3(1, 0, 1)));
    ExpectNear(t.up(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // The angles themselves are compared, not the rotations: 270 has to come back as 270, although
    // -90 describes the same turn.
    for (glm::vec3 degrees : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 80)}) {
        ExpectNear(ToEulerDegrees(EulerDegrees(degrees)), degrees);
    }
}

TEST_F(TransformTest, InactiveParentDeactivatesDescendants) {
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    parent.object().SetActive(false);
    EXPECT_FALSE(child.object().activeInHierarchy());
    // The child's own flag is untouched; just the state derived from its ancestors changes.
    EXPECT_TRUE(child.object().activeSelf());
    // Without a parent the child depends on its own flag alone and is active again, with no call
    // to SetActive.
    child.SetParent(nullptr);
    EXPECT_TRUE(child.object().activeInHierarchy());
}
}  // namespace
