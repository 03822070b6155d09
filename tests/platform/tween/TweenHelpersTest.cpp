/*
 * Covers the ready-made tweens on transforms, counts and colours, and the curve that path tweens
 * follow. The fixture adds one scene object to the stepped engine, and the tests compare its
 * transform with values worked out from frames of 0.02 s. Rotations are compared by the angle
 * between them, since different Euler angles can mean the same rotation. The path class is also
 * tested alone, without an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtx/norm.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/tween/CatmullRomPath.h"
#include "tests/platform/tween/TweenFixture.h"

namespace {
// Angle between two rotations, in degrees.
float AngleBetween(glm::quat a, glm::quat b) {
    // The dot product of two unit quaternions is the cosine of half the angle: a quarter turn
    // gives 0.707, so 45 degrees, doubled to 90. The absolute value is there because q and -q are
    // the same rotation, and the cap at 1 keeps rounding from making acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}
}  // namespace

class TweenHelpers : public TweenFixture {
protected:
    // The engine belongs to the base class and so exists before this member; the transform
    // reference below needs this one declared first.
    SceneObject& object = engine.scene.CreateObject("object");
    Transform& transform = object.transform;
};

TEST_F(TweenHelpers, AScalePulseStartsAtItsFromValueAndSettlesOnTheTarget) {
    tweens.Scale(transform, 1.0f, 0.5f).From(glm::vec3(1.75f));
    EXPECT_EQ(transform.localScale(), glm::vec3(1.75f));
    Frames(10);
    EXPECT_GT(transform.localScale().x, 1.0f);
    EXPECT_LT(transform.localScale().x, 1.75f);
    Frames(15);
    EXPECT_EQ(transform.localScale(), glm::vec3(1.0f));
}

TEST_F(TweenHelpers, OneAxisMovesLeaveTheOtherAxesToOthers) {
    SceneObject& parent = engine.scene.CreateObject("parent");
    parent.transform.SetPosition({0.0f, 1.0f, 0.0f});
    transform.SetParent(&parent.transform, false);
    // With the parent raised by 1 the child starts at world height 1.2, so a world height of 0.115
    // means a local y of -0.885. A tween that mixed up the two spaces would miss it.
    transform.SetLocalPosition({3.0f, 0.2f, 4.0f});
    // the plate: its world height to 0.115 while its local x is moved by another tween
    tweens.MoveY(transform, 0.115f, 0.3f);
    // Both tweens run over the same 15 frames, so one that wrote back a whole remembered position
    // would undo the other's axis.
    tweens.LocalMoveX(transform, -1.0f, 0.3f);
    Frames(15);
    EXPECT_NEAR(transform.position().y, 0.115f, 1e-5f);
    EXPECT_NEAR(transform.localPosition().x, -1.0f, 1e-5f);
    EXPECT_NEAR(transform.localPosition().z, 4.0f, 1e-5f);
}

TEST_F(TweenHelpers, RotateByTurnsPastAFullCircleAndRestartsSeamlessly) {
    // the levels strip's shine: -360 degrees about z every 5 s, endlessly
    auto spin =
        tweens.LocalRotateBy(transform, {0.0f, 0.0f, -360.0f}, 5.0f).SetEase(Ease::Linear).SetLoops(-1);
    // -360 * 1.26 / 5 = -90.72 degrees.
    Frames(63);  // 1.26 s: a quarter turn and a bit, clockwise
    EXPECT_NEAR(AngleBetween(transform.localRotation(), EulerDegrees({0.0f, 0.0f, -90.72f})), 0.0f, 0.05f);
    Frames(62);  // 2.5 s: half way round
    EXPECT_NEAR(AngleBetween(transform.localRotation(), EulerDegrees({0.0f, 0.0f, 180.0f})), 0.0f, 0.05f);
    // 376 frames are 7.52 s, 2.52 s into the second lap: -72 degrees a second gives -541.44. The
    // angle check cannot count laps, so what it shows is that the restart does not jump.
    Frames(251);  // 7.52 s: one lap and a half, and a little
    EXPECT_NEAR(AngleBetween(transform.localRotation(), EulerDegrees({0.0f, 0.0f, -541.44f})), 0.0f, 0.05f);
    EXPECT_TRUE(spin.IsActive());
}

TEST_F(TweenHelpers, RotationsEndExactlyOnTheirEulerTarget) {
    transform.SetLocalRotation(EulerDegrees({0.0f, 170.0f, 0.0f}));
    tweens.LocalRotate(transform, glm::vec3(-30.0f, -170.0f, 10.0f), 0.5f);
    // One frame is 0.04 of the time, about 0.078 of the way under the default ease. The long way
    // round would already have turned about 27 degrees.
    Frames(1);
    // the short way round: from 170 over 180 to -170 is 20 degrees, not 340
    EXPECT_LT(AngleBetween(transform.localRotation(), EulerDegrees({0.0f, 170.0f, 0.0f})), 5.0f);
    Frames(24);
    EXPECT_NEAR(AngleBetween(transform.localRotation(), EulerDegrees({-30.0f, -170.0f, 10.0f})), 0.0f, 0.01f);
}

TEST_F(TweenHelpers, APathRunsThroughItsPointsAtAnEvenSpeedAndAClosedOneComesHome) {
    // The current position is where the path begins, and as it is closed, also where it ends; it
    // is not among the points below.
    transform.SetLocalPosition({140.0f, -90.0f, 0.0f});
    const std::vector<glm::vec3> points = {{-10.0f, 5.0f, 0.0f},
                                           {-50.0f, -40.0f, 0.0f},
                                           {-10.0f, -90.0f, 0.0f},
                                           {140.0f, 5.0f, 0.0f},
                                           {185.0f, -40.0f, 0.0f}};
    tweens.LocalPath(transform, points, 2.0f, true, 10).SetEase(Ease::Linear);
    std::vector<glm::vec3> track;
    // 100 frames of 0.02 s are the full 2 s, so the last entry is the finished position.
    for (int i = 0; i < 100; ++i) {
        engine.Step(dt);
        track.push_back(transform.localPosition());
    }
    // it passes within a step of every point
    for (const glm::vec3& point : points) {
        float nearest = 1e9f;
        for (const glm::vec3& p : track)
            nearest = std::min(nearest, glm::distance(p, point));
        // The straight lines between the points add up to about 610 units, so one of the 100 steps
        // is a little over 6.
        EXPECT_LT(nearest, 12.0f) << point.x << "," << point.y;
    }
    // equal time, nearly equal distance: ten measuring pieces per segment keep it within a fifth
    float shortest = 1e9f;
    float longest = 0.0f;
    for (std::size_t i = 1; i < track.size(); ++i) {
        float step = glm::distance(track[i - 1], track[i]);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    // The longest gap between points is about 178 units and the shortest about 60. Giving each
    // segment equal time would bring this ratio near 3.
    EXPECT_LT(longest / shortest, 1.2f);
    EXPECT_NEAR(glm::distance(track.back(), glm::vec3(140.0f, -90.0f, 0.0f)), 0.0f, 1e-3f);
}

TEST(CatmullRomPath, PassesThroughEveryPointAndKeepsStraightLinesStraight) {
    CatmullRomPath line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false, 10);
    EXPECT_NEAR(line.length(), 3.0f, 1e-4f);
    EXPECT_NEAR(line.PointAt(0.5f).x, 1.5f, 1e-4f);
    EXPECT_NEAR(line.PointAt(0.5f).y, 0.0f, 1e-6f);
    // Fractions outside 0 to 1 hold the ends of the line.
    EXPECT_EQ(line.PointAt(-1.0f), glm::vec3(0.0f));
    EXPECT_EQ(line.PointAt(2.0f), glm::vec3(3.0f, 0.0f, 0.0f));

    CatmullRomPath bend({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false, 50);
    float nearest = 1e9f;
    for (int i = 0; i <= 1000; ++i)
        nearest = std::min(nearest, glm::distance(bend.PointAt(static_cast<float>(i) / 1000.0f), {1, 1, 0}));
    // The samples lie about 0.003 apart, so the nearest one can miss the corner slightly even
    // though the curve goes through it.
    EXPECT_LT(nearest, 1e-2f);

    // A single point gives a path of no length, so there is no distance to share out; any fraction
    // must return the point itself.
    CatmullRomPath single({{1, 2, 3}}, true, 10);
    EXPECT_EQ(single.PointAt(0.7f), glm::vec3(1, 2, 3));
}

namespace {
struct Label : Component {
    // -1 lies outside the count, so a label that has not been written to can be told from one
    // showing 0.
    int shown = -1;
};
}  // namespace

TEST_F(TweenHelpers, ACountUpShowsEveryNumberOnTheWayAndCompletesToTheLast) {
    Label& label = object.Add<Label>();
    std::vector<int> seen;
    tweens
        .Count(0, 7, 0.75f,
               [&](int n) {
                   label.shown = n;
                   seen.push_back(n);
               })
        .SetDelay(0.75f)
        .SetTarget(label);
    // 0.74 s is just short of the delay, and not even the 0 has been shown.
    Frames(37);
    EXPECT_EQ(label.shown, -1);
    Frames(20);
    EXPECT_GT(label.shown, 0);
    EXPECT_LT(label.shown, 7);
    // the next coin completes the running count first
    tweens.CompleteTweensOf(label);
    EXPECT_EQ(label.shown, 7);
    // The numbers may repeat but must not go down, including the jump to 7 on completion.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), 0);
}

TEST_F(TweenHelpers, AFadeChangesAlphaOnlyAndAFlashFromWhiteStartsWhiteAtOnce) {
    Color sprite = {0.2f, 0.4f, 0.6f, 1.0f};
    auto get = [&] { return sprite; };
    auto set = [&](Color c) { sprite = c; };
    tweens.Fade(get, set, 0.0f, 0.25f);
    // 0.26 s, the first frame past the 0.25 s fade. Red and blue are compared exactly because a
    // fade must not recompute them.
    Frames(13);
    EXPECT_EQ(sprite.r, 0.2f);
    EXPECT_EQ(sprite.b, 0.6f);
    EXPECT_EQ(sprite.a, 0.0f);

    auto flash = tweens.To<Color>(get, set, Color{1, 0, 0, 1}, 0.125f)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Yoyo)
                     .From(Color::White());
    EXPECT_EQ(sprite, Color::White());
    // 0.12 of 0.125 s is 0.96 of the way to red, leaving green at 0.04.
    Frames(6);  // 0.12 s: nearly red
    EXPECT_GT(sprite.g, 0.0f);
    EXPECT_LT(sprite.g, 0.1f);
    // 0.24 s is 0.115 s into the way back, so green is at 0.92.
    Frames(6);  // on the way back to white
    EXPECT_GT(sprite.g, 0.8f);
    flash.Kill();
    Color stopped = sprite;
    Frames(10);
    EXPECT_EQ(sprite, stopped);
}
