/*
 * Runs UISafeArea inside an Engine: a test builds canvases with a "SafeArea" child, changes the
 * display's insets or size, steps frames and compares the child's anchors with the expected
 * fractions of the screen. The instances of one engine are registered in the helpers list of the
 * SafeAreaWatch they share, and the first of them notices a change on behalf of the rest. Order
 * matters in these tests: creation order decides who watches, and a canvas that already exists
 * shows a display change only after Step, while a new one is fitted as it is created.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "ui/UISafeArea.h"

namespace {
// Canvases carrying the component over a phone screen of 1080 by 1920 pixels.
class SafeAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The watcher is whichever instance registered first, so a leftover entry would take that
        // role from the test's own first canvas. The fatal assertion keeps the test body from
        // running in that case.
        ASSERT_TRUE(Watch().helpers.empty()) << "an earlier scene left an instance registered";
        engine.display.SetDeviceSize(1080, 1920);
    }
    SafeAreaWatch& Watch() { return UISafeArea::Watch(engine); }

    // A canvas whose "SafeArea" child starts stretched over the whole canvas, then the component.
    UiRect& AddCanvas(const char* name) {
        SceneObject& root = engine.scene.CreateObject(name);
        root.Add<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
        SceneObject& child = engine.scene.CreateObject("SafeArea", &root.transform);
        auto& rect = child.Add<UiRect>();
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 1.0f};
        rect.sizeDelta = {0.0f, 0.0f};
        // Added last because the fit happens on creation: the child and its starting anchors must
        // already be in place.
        root.Add<UISafeArea>();
        return rect;
    }

    Engine engine{BOMBTAG_TEST_ASSETS};
};

void ExpectAnchors(const UiRect& rect, glm::vec2 min, glm::vec2 max, const char* what) {
    // Over 1080 pixels a tolerance of 1e-5 is about 0.01 pixel, enough for float rounding but not
    // for an inset that is off by one.
    EXPECT_NEAR(rect.anchorMin.x, min.x, 1e-5f) << what;
    EXPECT_NEAR(rect.anchorMin.y, min.y, 1e-5f) << what;
    EXPECT_NEAR(rect.anchorMax.x, max.x, 1e-5f) << what;
    EXPECT_NEAR(rect.anchorMax.y, max.y, 1e-5f) << what;
}

// Insets of a phone with a notch at the top and a home bar at the bottom (left, top, right, bottom).
constexpr float notch[4] = {30.0f, 132.0f, 30.0f, 102.0f};
// Anchors count y from the bottom, so the minimum corner takes the left and bottom insets: 30/1080
// = 0.0278 and 102/1920 = 0.0531.
const glm::vec2 notchMin{30.0f / 1080.0f, 102.0f / 1920.0f};
// The maximum corner subtracts the right and top insets from the size: 1080 - 30 = 1050 and 1920 -
// 132 = 1788.
const glm::vec2 notchMax{1050.0f / 1080.0f, 1788.0f / 1920.0f};
}  // namespace

TEST_F(SafeAreaTest, TheSafeAreaChildCoversTheSafeAreaAsFractionsOfTheCanvas) {
    UiRect& full = AddCanvas("Full");
    ExpectAnchors(full, {0, 0}, {1, 1}, "a full-screen safe area");

    engine.display.SetSafeAreaInsets(notch[0], notch[1], notch[2], notch[3]);
    engine.Step(1.0f / 60);
    ExpectAnchors(full, notchMin, notchMax, "refitted after the change");
    EXPECT_NEAR(full.screenRect().y, 102.0f, 0.01f) << "the bottom inset, counted from the bottom";

    // Drawn at 480 pixels across, the insets scale with the screen and the fractions stay.
    engine.display.SetResolution(480, 853, true, 60);
    engine.Step(1.0f / 60);
    // The left inset shrinks from 30 of 1080 pixels to 13.33 of 480, which is still 0.0278.
    ExpectAnchors(full, notchMin, notchMax, "at the reduced resolution");
}

TEST_F(SafeAreaTest, OnlyTheFirstInstanceWatchesAndEveryInstanceIsRefitted) {
    UiRect& first = AddCanvas("First");
    UiRect& second = AddCanvas("Second");
    ASSERT_EQ(Watch().helpers.size(), 2u);

    engine.display.SetSafeAreaInsets(notch[0], notch[1], notch[2], notch[3]);
    engine.Step(1.0f / 60);
    ExpectAnchors(first, notchMin, notchMax, "first");
    ExpectAnchors(second, notchMin, notchMax, "second, refitted by the first");

    // With the watcher not running, the second instance does not look at the screen itself.
    UISafeArea& watcher = *first.object().transform.parent()->object().Get<UISafeArea>();
    // Disabling does not pass the role on: the instance stays first in the list, so the zero
    // insets set next go unnoticed.
    watcher.enabled = false;
    engine.display.SetSafeAreaInsets(0, 0, 0, 0);
    engine.Step(1.0f / 60);
    ExpectAnchors(second, notchMin, notchMax, "nobody watched");

    // Destroying the first hands the watching on.
    engine.scene.Destroy(first.object().transform.parent()->object());
    // This frame carries out the destruction and shortens the list. By the end of the following
    // one the survivor has compared the screen itself and picked up the insets that were zeroed
    // while nobody watched.
    engine.Step(1.0f / 60);
    ASSERT_EQ(Watch().helpers.size(), 1u);
    engine.Step(1.0f / 60);
    ExpectAnchors(second, {0, 0}, {1, 1}, "the second now watches");
}

TEST_F(SafeAreaTest, ALaterInstanceFitsAtOnceToTheCurrentSafeArea) {
    UiRect& first = AddCanvas("First");
    engine.display.SetSafeAreaInsets(notch[0], notch[1], notch[2], notch[3]);
    UiRect& later = AddCanvas("Later");
    ExpectAnchors(later, notchMin, notchMax, "fitted when created");
    // Creating the later canvas fits that canvas alone. It must not mark the new area as already
    // seen for everyone, or the first would find no difference on the next frame and keep its old
    // anchors.
    ExpectAnchors(first, {0, 0}, {1, 1}, "no frame has run yet");
    engine.Step(1.0f / 60);
    ExpectAnchors(first, notchMin, notchMax, "the first still sees the change it recorded before");
}

TEST_F(SafeAreaTest, ResolutionChangesRaiseTheEventAndTurningIsNotAnOrientationChangeHere) {
    AddCanvas("Canvas");
    int raised = 0;
    Watch().OnResolutionOrOrientationChanged.push_back([&] { ++raised; });
    engine.Step(1.0f / 60);
    EXPECT_EQ(raised, 0);
    engine.display.SetDeviceSize(1080, 2340);
    engine.Step(1.0f / 60);
    // The second frame has the same size as the first, so a count of 1 also shows that the event
    // is raised once per change and not once per frame.
    engine.Step(1.0f / 60);
    EXPECT_EQ(raised, 1);
    // Turned on its side: a desktop build sees only the new resolution.
    engine.display.SetDeviceSize(2340, 1080);
    engine.Step(1.0f / 60);
    // A separate orientation event on top of the resolution one would make this 3.
    EXPECT_EQ(raised, 2);
}

TEST_F(SafeAreaTest, ACanvasWithoutASafeAreaChildIsWatchedButNeverFitted) {
    SceneObject& bare = engine.scene.CreateObject("Bare");
    // Created before the other canvas, so this one becomes the watcher although it has nothing to
    // fit. The missing child must not stop it from refitting the rest.
    bare.Add<Canvas>();
    bare.Add<UISafeArea>();
    UiRect& fitted = AddCanvas("Fitted");
    engine.display.SetSafeAreaInsets(notch[0], notch[1], notch[2], notch[3]);
    engine.Step(1.0f / 60);
    ExpectAnchors(fitted, notchMin, notchMax, "refitted through the bare canvas, which watches");
}

TEST(SafeAreaRegistry, ATornDownSceneLeavesNoInstanceBehind) {
    {
        // The inner scope destroys this engine before the next one is built, which is why the test
        // manages its own engines instead of using the fixture.
        Engine gone{BOMBTAG_TEST_ASSETS};
        SceneObject& root = gone.scene.CreateObject("Canvas");
        root.Add<Canvas>();
        root.Add<UISafeArea>();
        ASSERT_EQ(UISafeArea::Watch(gone).helpers.size(), 1u);
    }

    // The next scene's canvas is the watcher again.
    Engine engine{BOMBTAG_TEST_ASSETS};
    EXPECT_TRUE(UISafeArea::Watch(engine).helpers.empty());
    engine.display.SetDeviceSize(1080, 1920);
    SceneObject& root = engine.scene.CreateObject("Canvas");
    root.Add<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    auto& child = engine.scene.CreateObject("SafeArea", &root.transform).Add<UiRect>();
    root.Add<UISafeArea>();
    engine.display.SetSafeAreaInsets(notch[0], notch[1], notch[2], notch[3]);
    engine.Step(1.0f / 60);
    ExpectAnchors(child, notchMin, notchMax, "fitted by the new scene's watcher");
}
