/*
 * Checks how a mood component turns one main colour into a palette, and how that palette reaches
 * the global fog, the sky material and painted objects. The colours and switches are set first,
 * then OnCreate derives the palette and writes the render settings, so the assertions look at both
 * the component and the engine. All moods made in one test share the fixture's engine, and a later
 * one overwrites the settings of an earlier one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "look/LevelMood.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"

using Entities::ColorizeType;
using Entities::LevelMood;

namespace {
// Alpha gets a much tighter tolerance than the colour channels: the expected alphas are plain
// values, 1 or the main colour's own, not results of a shift.
void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-3f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-3f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-3f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

// A level's mood component, made with the given main colour and then created as a level would be.
class LevelMoodTest : public ::testing::Test {
protected:
    // The fields have to be set between Add and OnCreate, because OnCreate derives the palette
    // from them.
    LevelMood& Make(Color main, bool autoColorize = true, bool fogActive = true) {
        LevelMood& mood = engine.scene.CreateObject("Level").Add<LevelMood>();
        mood.moodMain = main;
        mood.autoColorize = autoColorize;
        mood.fogActive = fogActive;
        mood.OnCreate();
        return mood;
    }
    // The line colour and its two shades, as painted on a fresh object.
    Material& Painted(LevelMood& mood) {
        // The renderer and its mesh are in place before SetXObject paints the object, as the
        // result is read from that renderer's material.
        SceneObject& item = engine.scene.CreateObject("Line");
        auto& renderer = item.Add<MeshRenderer>();
        renderer.mesh = Primitives::Shared(PrimitiveShape::Cube);
        mood.SetXObject(item);
        return renderer.material();
    }
    // Needs a skybox to be set. The tests below read the top colour from `_Color2` and the bottom
    // one from `_Color1`.
    Color Sky(const char* property) const { return engine.renderSettings.skybox->GetColor(property); }

    Engine engine{BOMBTAG_TEST_ASSETS};
};
}  // namespace

TEST_F(LevelMoodTest, PureRedGivesTheWorkedPalette) {
    LevelMood& mood = Make(Color{1, 0, 0, 1});
    // Dividing the saturation by 3.5 at full value lifts the two empty channels to 1 - 1/3.5.
    const Color paleRed{1.0f, 1.0f - 1.0f / 3.5f, 1.0f - 1.0f / 3.5f, 1.0f};  // 0.714
    ExpectColor(mood.skyTopColor, Color{1, 0, 0, 1}, "sky top");
    ExpectColor(mood.skyBottomColor, paleRed, "sky bottom");
    ExpectColor(mood.platformTop, paleRed, "platform top");
    // Fog halves the saturation and then scales by 1.25: red becomes (1, 0.5, 0.5), then (1.25,
    // 0.625, 0.625). Clamping to 1 would change the hue of the result.
    ExpectColor(mood.fogColor, Color{1.25f, 0.625f, 0.625f, 1}, "fog, not clamped");
    // The bottom keeps the hue at a quarter of the value, and the line below at a seventh.
    ExpectColor(mood.platformBottom, Color{0.25f, 0, 0, 1}, "platform bottom");
    ExpectColor(mood.platformLine, Color{1.0f / 7.0f, 0, 0, 1}, "platform line");
    ExpectColor(mood.platformMiddleSet, Color{1, 0, 0, 1}, "copy of the main colour");
    ExpectColor(mood.platformMiddle, Color::Black(), "never derived");
    ExpectColor(mood.ground, Color{0.5f, 0.5f, 0.5f, 1}, "never derived");
    // The same results against decimals rounded to three places, hence a tolerance of half a unit
    // in the third.
    EXPECT_NEAR(mood.skyBottomColor.g, 0.714f, 5e-4f);
    EXPECT_NEAR(mood.platformLine.r, 0.143f, 5e-4f);

    Material& line = Painted(mood);
    ExpectColor(line.GetColor("_Color"), mood.platformLine, "line");
    // Both shades are the line colour at half its value: 1/7 becomes 1/14.
    ExpectColor(line.GetColor("_ColorDimCurve"), Color{1.0f / 14.0f, 0, 0, 1}, "dim curve");
    ExpectColor(line.GetColor("_OutlineColor"), Color{1.0f / 14.0f, 0, 0, 1}, "outline");
    EXPECT_NEAR(line.GetColor("_OutlineColor").r, 0.071f, 5e-4f);

    const RenderSettings& settings = engine.renderSettings;
    EXPECT_TRUE(settings.fog);
    ExpectColor(settings.fogColor, mood.fogColor, "global fog");
    // Make sets no distances, so these are the component's defaults.
    EXPECT_FLOAT_EQ(settings.fogStartDistance, 75.0f);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 400.0f);
    ExpectColor(Sky("_Color2"), Color{1, 0, 0, 1}, "sky material top");
    ExpectColor(Sky("_Color1"), paleRed, "sky material bottom");
}

TEST_F(LevelMoodTest, GreyAndBlackKeepNoHue) {
    // Grey has no saturation to divide, so the sky bottom equals the main colour, and only the
    // shifts that scale the value change anything: 0.9 * 1.25 = 1.125 for fog, 0.9 / 4 = 0.225 for
    // the bottom.
    LevelMood& grey = Make(Color{0.9f, 0.9f, 0.9f, 1});
    ExpectColor(grey.skyBottomColor, Color{0.9f, 0.9f, 0.9f, 1}, "grey sky bottom");
    ExpectColor(grey.fogColor, Color{1.125f, 1.125f, 1.125f, 1}, "grey fog, above 1");
    ExpectColor(grey.platformBottom, Color{0.225f, 0.225f, 0.225f, 1}, "grey bottom");
    ExpectColor(grey.platformLine, Color{0.9f / 7.0f, 0.9f / 7.0f, 0.9f / 7.0f, 1}, "grey line");

    // Black has neither hue nor saturation, so a conversion that divides by the largest channel
    // would give NaN here.
    LevelMood& black = Make(Color{0, 0, 0, 1});
    for (Color derived :
         {black.skyBottomColor, black.fogColor, black.platformBottom, black.platformLine, black.platformTop})
        ExpectColor(derived, Color::Black(), "black stays black");
    ExpectColor(engine.renderSettings.fogColor, Color::Black(), "the last mood made sets the fog");
    ExpectColor(Painted(black).GetColor("_OutlineColor"), Color::Black(), "black shades");
}

TEST_F(LevelMoodTest, EachShiftByType) {
    LevelMood& mood = Make(Color{0.2f, 0.4f, 0.8f, 0.3f});
    ExpectColor(mood.AutoColorize(ColorizeType::Complementary), Color{0.2f, 0.4f, 0.8f, 0.3f},
                "the main colour with its own alpha");
    // The power divides the value, here 0.8 / 2 = 0.4 for the largest channel. The result is
    // opaque although the main colour's alpha is 0.3.
    ExpectColor(mood.AutoColorize(ColorizeType::Shade, 2.0f), Color{0.1f, 0.2f, 0.4f, 1}, "half the value");
    // half the saturation at the same value: the smallest channel moves halfway to the largest
    ExpectColor(mood.AutoColorize(ColorizeType::Saturation, 2.0f), Color{0.5f, 0.6f, 0.8f, 1}, "paler");
    // Halving the saturation gives (0.5, 0.6, 0.8), and times 1.25 that is (0.625, 0.75, 1.0). A
    // power of 9 leaves it unchanged.
    ExpectColor(mood.AutoColorize(ColorizeType::FogConvert, 9.0f), Color{0.625f, 0.75f, 1.0f, 1},
                "the power does not matter for fog");
    ExpectColor(mood.skyTopColor, Color{0.2f, 0.4f, 0.8f, 0.3f}, "the sky top keeps the alpha too");

    try {
        // No shift has the value 4, and with auto-colouring on it must throw and not fall back to
        // some colour.
        mood.AutoColorize(static_cast<ColorizeType>(4));
        ADD_FAILURE() << "an undefined shift was accepted";
    } catch (const std::out_of_range& e) {
        // The message has to name the argument and carry its value.
        EXPECT_NE(std::string(e.what()).find("cType"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find('4'), std::string::npos) << "carries the value: " << e.what();
    }
}

TEST_F(LevelMoodTest, WithoutAutoColorizeTheSceneSetColoursApply) {
    // Built without Make, because the fog and sky colours must also be in place before OnCreate
    // runs.
    LevelMood& mood = engine.scene.CreateObject("Level").Add<LevelMood>();
    mood.moodMain = Color{1, 0, 0, 1};
    mood.autoColorize = false;
    mood.fogActive = false;
    mood.fogColor = Color{0.1f, 0.2f, 0.3f, 1};
    mood.skyTopColor = Color{0.0f, 0.0f, 1.0f, 1};
    mood.skyBottomColor = Color{0.0f, 1.0f, 0.0f, 1};
    mood.fogDistanceStart = 10.0f;
    mood.fogDistanceEnd = 20.0f;
    // Switched on beforehand, so finding it off afterwards proves that the mood did it.
    engine.renderSettings.fog = true;
    mood.OnCreate();
    ExpectColor(mood.platformMiddleSet, Color{1, 0, 0, 1}, "still copied");
    ExpectColor(mood.platformLine, Color::Black(), "not derived");
    const RenderSettings& settings = engine.renderSettings;
    EXPECT_FALSE(settings.fog) << "fog switched off";
    ExpectColor(settings.fogColor, Color{0.1f, 0.2f, 0.3f, 1}, "fog colour set anyway");
    EXPECT_FLOAT_EQ(settings.fogStartDistance, 10.0f);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 20.0f);
    ExpectColor(Sky("_Color2"), Color{0, 0, 1, 1}, "scene-set top");
    ExpectColor(Sky("_Color1"), Color{0, 1, 0, 1}, "scene-set bottom");
    // Includes 4, which throws when auto-colouring is on; with it off the type is not checked and
    // black comes back.
    for (int type = 0; type <= 4; ++type)
        ExpectColor(mood.AutoColorize(static_cast<ColorizeType>(type)), Color::Black(),
                    "opaque black for any type");
}
