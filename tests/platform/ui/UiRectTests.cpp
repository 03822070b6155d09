/*
 * Checks where interface rectangles land and how the screen they sit on is sized. The tests on
 * UiFixture place elements through anchors, pivot, size and offset, then read the screen
 * rectangle, the transform or a hit test, with y growing upward from the bottom. After a parent or
 * the screen changes, they step the engine before reading the elements that depend on it. The
 * Display tests need no engine and feed device sizes, a resolution and insets straight to a
 * Display.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Display.h"

namespace {
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;  // on a 480 by 800 screen
};
}  // namespace

// The size is the anchors' span of the parent plus sizeDelta, and the pivot sits at its share of
// that span plus anchoredPosition. In the top-right case the anchors meet at (480, 800), the
// offset gives (470, 795), and a 60 by 30 box with its pivot on its own top-right corner starts at
// (410, 765).
TEST_F(UiFixture, ElementsSitWhereTheirAnchorsPivotAndOffsetsSay) {
    const AnchorCase cases[] = {
        {"centred, fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {190, 375, 100, 50}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 480, 800}},
        {"stretched with 20 units in on every side",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -40},
         {0, 0},
         {20, 20, 440, 760}},
        {"top-right corner, pivot on the corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {60, 30},
         {-10, -5},
         {410, 765, 60, 30}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {0, 680, 480, 120}},
        {"bottom-left, offset", {0, 0}, {0, 0}, {0, 0}, {80, 80}, {22, 22}, {22, 22, 80, 80}},
        {"phone insets as anchors",
         {0.0f, 34.0f / 800},
         {1.0f, 756.0f / 800},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 34, 480, 722}},
    };
    for (const auto& c : cases) {
        UiRect& rect =
            AddRect(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
        ExpectRect(rect.screenRect(), c.expected, c.name);
    }
}

TEST_F(UiFixture, ChildrenAnchorToTheirParentsRectangle) {
    UiRect& safe = AddRect("SafeArea", nullptr, {0, 0.05f}, {1, 0.95f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiRect& badge = AddRect("Badge", &safe.transform(), {1, 1}, {1, 1}, {1, 1}, {50, 50}, {0, 0});
    // The safe area reaches x 480 and y 760, so a 50 unit badge starts at (430, 710). Moving the
    // right anchor to 0.9 brings that edge to 432 and the badge to 382.
    ExpectRect(badge.screenRect(), {430, 710, 50, 50}, "badge in the safe area's top-right corner");
    safe.SetAnchors({0.1f, 0.05f}, {0.9f, 0.95f});
    engine.Step(1.0f / 60);
    ExpectRect(badge.screenRect(), {382, 710, 50, 50}, "badge follows its parent's new edge");
}

// One layout pass hands each rectangle down its subtree: a change near the top reaches the bottom in the
// same frame, and an element under a plain object still anchors to that object's origin.
TEST_F(UiFixture, OneLayoutPassCarriesAChangeDownThroughEveryLevel) {
    UiRect& outer = AddRect("Outer", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -100}, {0, 0});
    UiRect& inner = AddRect("Inner", &outer.transform(), {0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiRect& corner = AddRect("Corner", &inner.transform(), {1, 1}, {1, 1}, {1, 1}, {20, 20}, {0, 0});
    SceneObject& plain = engine.scene.CreateObject("Plain", &inner.transform());
    plain.transform.SetLocalPosition({-10, -10, 0});
    UiRect& tag = AddRect("Tag", &plain.transform, {0, 0}, {1, 1}, {0, 0}, {30, 10}, {5, 5});
    engine.Step(1.0f / 60);
    // Outer is 400 by 700 from (40, 50). Inner is its upper right quarter, ending at (440, 750),
    // which puts the 20 unit corner at (420, 730).
    ExpectRect(corner.screenRect(), {420, 730, 20, 20}, "corner of the inner half");
    // Plain sits 10 left of and below Inner's centre (340, 575), at (330, 565). It has no
    // rectangle, so Tag's stretched anchors add no size: the box is its sizeDelta, 5 units on from
    // that origin.
    ExpectRect(tag.screenRect(), {335, 570, 30, 10}, "tag off the plain object's origin");

    outer.sizeDelta = {-280, -100};
    engine.Step(1.0f / 60);
    // Outer is now 200 wide around the same centre, so Inner ends at 340 instead of 440 and its
    // centre moves from 340 to 290.
    ExpectRect(corner.screenRect(), {320, 730, 20, 20}, "the outer edge moved in, and with it the corner");
    ExpectRect(tag.screenRect(), {285, 570, 30, 10}, "the plain object moved with the inner half");
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    UiRect& icon = AddRect("Icon", nullptr, {0, 1}, {0, 1}, {0.5f, 0.5f}, {40, 40}, {50, -50});
    EXPECT_EQ(icon.transform().position(), glm::vec3(50, 750, 0)) << "world space is screen pixels";
    icon.transform().SetPosition({100, 700, 0});
    // The offset is worked back from the new place: (100, 700) less the anchor point (0, 800).
    EXPECT_EQ(icon.anchoredPosition(), glm::vec2(100, -100));
    icon.SetAnchoredPosition({0, 0});
    EXPECT_EQ(icon.transform().position(), glm::vec3(0, 800, 0));
    // a taller screen keeps the anchored position: the icon stays at the top-left corner
    engine.display.SetDeviceSize(480, 1000);
    engine.Step(1.0f / 60);
    EXPECT_EQ(icon.transform().position(), glm::vec3(0, 1000, 0));
    EXPECT_EQ(icon.anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(UiFixture, RotatedAndCollapsedElementsAreHitWhereTheyAreDrawn) {
    UiRect& bar = AddRect("Bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20}, {0, 0});
    // The bar first covers x 140 to 340 and y 390 to 410. After the quarter turn it covers x 230
    // to 250 and y 300 to 500, so the first point misses and the one above the centre hits.
    EXPECT_TRUE(bar.ContainsScreenPoint({240 + 90, 400}));
    bar.transform().SetLocalRotation(EulerDegrees({0, 0, 90}));
    EXPECT_FALSE(bar.ContainsScreenPoint({240 + 90, 400}));
    EXPECT_TRUE(bar.ContainsScreenPoint({240, 400 + 90}));
    bar.transform().SetLocalScale(glm::vec3(0.0f));
    // At scale zero the bar has no area, so even its own centre must miss.
    EXPECT_FALSE(bar.ContainsScreenPoint({240, 400}));
}

TEST_F(UiFixture, CanvasScalesItsReferenceResolutionToTheScreen) {
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {480, 800};
    engine.display.SetDeviceSize(1080, 1800);
    // 1080 / 480 and 1800 / 800 are both 2.25, so width and height agree here; at 1600 high they
    // part, and matching the height gives 2.
    EXPECT_FLOAT_EQ(canvas->scale(), 2.25f);
    EXPECT_NEAR(canvas->size().x, 480.0f, 1e-3f);
    canvas->matchWidthOrHeight = 1.0f;
    engine.display.SetDeviceSize(1080, 1600);
    EXPECT_FLOAT_EQ(canvas->scale(), 2.0f);
    // halfway between the width's 2.25 and the height's 2.0, on a logarithmic scale
    canvas->matchWidthOrHeight = 0.5f;
    // About 2.1213; a plain average would be 2.125, and the tolerance is tight enough to tell them
    // apart.
    EXPECT_NEAR(canvas->scale(), std::sqrt(2.25f * 2.0f), 1e-4f);
}

TEST(Display, ResolutionFollowsTheDevicesAspectAtTheGivenWidth) {
    struct Case {
        int deviceWidth, deviceHeight, expectedHeight;
    };
    for (const Case& c : {Case{1080, 1920, 853}, Case{1080, 2340, 1040}, Case{540, 960, 853}}) {
        Display display;
        display.SetDeviceSize(c.deviceWidth, c.deviceHeight);
        int height =
            static_cast<int>(static_cast<float>(c.deviceHeight) / static_cast<float>(c.deviceWidth) * 480);
        display.SetResolution(480, height, true, 60);
        EXPECT_EQ(display.width(), 480);
        EXPECT_EQ(display.height(), c.expectedHeight);
    }
    Display display;
    display.SetDeviceSize(540, 960);
    display.SetResolution(480, 853, false, 60);
    display.SetDeviceSize(960, 540);  // turned on its side
    EXPECT_EQ(display.width(), 480);
    // The width of 480 is kept and the height worked out again from the new shape: 540 / 960 * 480
    // = 270.
    EXPECT_EQ(display.height(), 270);
    EXPECT_EQ(display.orientation(), ScreenOrientation::LandscapeLeft);
    display.SetDeviceSize(64, 16384);  // a sliver of a window must not ask for a giant target
    // The same sum would give 16384 / 64 * 480 = 122880, so the height stops at 8192.
    EXPECT_EQ(display.height(), 8192);
    display.SetResolution(-5, 0, false, 60);
    EXPECT_EQ(display.width(), 1);
}

TEST(Display, SafeAreaIsTheScreenLessTheInsetsInGamePixels) {
    Display display;
    display.SetDeviceSize(1080, 1920);
    ExpectRect(display.safeArea(), {0, 0, 1080, 1920}, "no insets: the whole screen");
    display.SetSafeAreaInsets(0, 90, 0, 45);  // a notch on top, a bar below
    // Insets come as left, top, right, bottom. With y upward the bottom one, 45, lifts the origin,
    // and the two together leave 1920 - 135 = 1785.
    ExpectRect(display.safeArea(), {0, 45, 1080, 1785}, "device pixels before the resolution is set");
    display.SetResolution(480, 853, true, 60);
    float s = 480.0f / 1080.0f;
    // The axes scale slightly differently, since 853 is the whole part of 853.33. The insets were
    // given in device pixels before the resolution was set and are not given again.
    float sy = 853.0f / 1920.0f;
    ExpectRect(display.safeArea(), {0, 45 * sy, 480, 853 - 135 * sy}, "scaled to the game's screen");
    EXPECT_FLOAT_EQ(display.renderScale(), s);
    display.SetSafeAreaInsets(2000, 0, 0, 0);
    EXPECT_EQ(display.safeArea().width, 0.0f) << "insets wider than the screen leave nothing, not less";
}
