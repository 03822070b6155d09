/*
 * Gives a UI test an engine with one root canvas, helpers that add rectangles under it, and a
 * comparison of rectangles to a thousandth of a unit. SetUp sizes the screen before the canvas is
 * made and refreshed, so elements can be added and measured at once. The canvas pointer refers to
 * an object in the engine's scene and does not own it.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

// A canvas over a 480 by 800 screen at one canvas unit per pixel, and a way to hang elements under it.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine.display.SetDeviceSize(480, 800);
        SceneObject& root = engine.scene.CreateObject("Canvas");
        canvas = &root.Add<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
        canvas->Refresh();
    }
    UiRect& AddRect(const char* name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 anchoredPosition) {
        SceneObject& object = engine.scene.CreateObject(name, parent ? parent : &canvas->transform());
        auto& rect = object.Add<UiRect>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.pivot = pivot;
        rect.sizeDelta = sizeDelta;
        // Comes last because the position counts from the anchors: with both at (0, 1), an offset
        // of (50, -50) puts the pivot at (50, 750).
        rect.SetAnchoredPosition(anchoredPosition);
        return rect;
    }
    UiRect& AddFullRect(const char* name, Transform* parent = nullptr) {
        return AddRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }

    Engine engine{BOMBTAG_TEST_ASSETS};
    Canvas* canvas = nullptr;
};

inline void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}
