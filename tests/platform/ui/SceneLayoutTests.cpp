/*
 * Checks that a scene written as JSON becomes working widgets, and that a mistake in one is
 * reported by its place. The first test parses sceneJson into a template, loads it into the
 * fixture's engine, steps one frame, then finds objects by name or tag and compares their
 * rectangles and component fields. The second parses one-node templates with a single bad field
 * and matches parts of the error text. Both register the platform components before they parse.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "../../support/TempAssets.h"
#include "UiFixture.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using ::testing::HasSubstr;

namespace {
// A scene file's interface, written the way the main scene lays its widgets out by name.
const char* sceneJson = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"name": "Rig", "tag": "MainVCAM", "components": [{"type": "FollowCamera", "followOffset": [0, 9, -7],
      "noise": {"amplitudeGain": 0, "frequencyGain": 0}}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize",
      "referenceResolution": [480, 800]}],
   "children": [
     {"name": "SafeArea", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}],
      "children": [
        {"name": "DIMBg", "active": false, "components": [
           {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Image", "color": [0, 0, 0, 0]}]},
        {"name": "LevelProgress", "components": [
           {"type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
            "sizeDelta": [300, 24], "anchoredPosition": [0, -40]},
           {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 40, "fillRect": {"ref": "fill"}}],
         "children": [
           {"name": "Fill", "id": "fill",
            "components": [{"type": "UiRect", "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
        {"name": "ButtonNormal", "id": "normal", "transform": {"scale": [0, 0, 0]}, "components": [
           {"type": "UiRect", "sizeDelta": [220, 90], "anchoredPosition": [0, -200]},
           {"type": "Image", "imageType": "Sliced", "border": [24, 24, 24, 24]},
           {"type": "Button", "targetGraphic": {"ref": "normal"}}],
         "children": [
           {"name": "Label", "components": [
              {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "Text", "text": "<size=40>1.5x</size> 10", "alignment": "MiddleCenter",
               "fontStyle": "Bold", "fontSize": 28, "color": "#FFFFFF00"}]}]}
      ]}
   ]}
]})";
}  // namespace

// The fixture has already made a root named "Canvas", and the loaded scene brings another of that
// name, so the lookups start from SafeArea.
TEST_F(UiFixture, TheInterfaceOfASceneFileIsLaidOutByName) {
    RegisterPlatformComponents(engine.registry);
    engine.scene.Load(*Template::Parse(sceneJson, "Main.json", engine.assets));
    engine.Step(1.0f / 60);

    SceneObject* safe = engine.scene.FindNamed("SafeArea");
    ASSERT_NE(safe, nullptr);
    // The device and referenceResolution are both 480 by 800, so the canvas scale is 1 and the
    // numbers in the JSON read straight as screen pixels.
    ExpectRect(safe->Get<UiRect>()->screenRect(), {0, 0, 480, 800}, "SafeArea fills the screen");
    auto* progress = safe->transform.Child("LevelProgress")->object().Get<Slider>();
    ASSERT_NE(progress, nullptr);
    EXPECT_FLOAT_EQ(progress->value(), 40.0f);
    // The bar hangs by its top middle 40 below the screen's top: left edge 240 - 150 = 90, top
    // 760, bottom 760 - 24 = 736. The fill takes 40 / 100 of its 300 units, so 120.
    ExpectRect(progress->fillRect->screenRect(), {90, 736, 120, 24}, "fill at 40 of 100");

    SceneObject& button = safe->transform.Child("ButtonNormal")->object();
    EXPECT_EQ(button.Get<Image>()->type, ImageType::Sliced);
    // The reference names the button's own node, and has to resolve to the Image on that node.
    EXPECT_EQ(button.Get<Button>()->targetGraphic.get(), button.Get<Image>());
    auto* label = button.transform.Child("Label")->object().Get<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);
    EXPECT_EQ(label->alpha(), 0.0f);
    // Child has to return inactive children as well, since its result is dereferenced at once.
    EXPECT_FALSE(safe->transform.Child("DIMBg")->object().activeSelf());

    auto* rig = engine.scene.FindTagged("MainVCAM")->Get<FollowCamera>();
    EXPECT_EQ(rig->noise.amplitudeGain, 0.0f);
    EXPECT_EQ(Camera::Main(engine.scene)->fieldOfView, 50.0f);
}

TEST_F(UiFixture, BadWidgetFieldsAreNamedWithTheirNode) {
    RegisterPlatformComponents(engine.registry);
    // Wraps the text in a node with one component list, so errors in the first component are
    // placed under /components/0.
    auto errorOf = [&](const std::string& components) {
        try {
            Template::Parse(R"({"name": "w", "components": [)" + components + "]}", "W.json", engine.assets);
        } catch (const AssetError& e) {
            return std::string(e.what());
        }
        // Reached when the parse accepts the text; the match then fails showing these words.
        return std::string("no error");
    };
    EXPECT_THAT(errorOf(R"({"type": "Text", "alignment": "Middle"})"),
                HasSubstr("W.json: /components/0/alignment: expected one of UpperLeft, UpperCenter"));
    EXPECT_THAT(errorOf(R"({"type": "Image", "fillMethod": 7})"),
                HasSubstr("/components/0/fillMethod: expected a number from 0 to 2"));
    // A pivot needs two numbers and gets one; just the place of the error is matched, so its
    // wording may change.
    EXPECT_THAT(errorOf(R"({"type": "UiRect", "pivot": [0.5]})"), HasSubstr("/components/0/pivot"));
    EXPECT_THAT(errorOf(R"({"type": "Canvas", "sortOrder": 2})"), HasSubstr("unknown field \"sortOrder\""));
}
