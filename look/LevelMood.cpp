/*
 * Derives a level's palette from one main colour and hands fog and sky to the engine's render
 * settings. OnCreate does both in that order, so the settings receive the derived colours.
 * SetXObject paints with platformLine, so with automatic colours it must run after OnCreate.
 */
#include "look/LevelMood.h"

#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace Entities {
// platformMiddleSet is left out because OnCreate overwrites it.
void LevelMood::Describe(FieldTable<LevelMood>& t) {
    t.Field("moodMain", &LevelMood::moodMain).Field("autoColorize", &LevelMood::autoColorize);
    t.Field("fogActive", &LevelMood::fogActive).Field("fogDistanceEnd", &LevelMood::fogDistanceEnd);
    t.Field("fogDistanceStart", &LevelMood::fogDistanceStart).Field("fogColor", &LevelMood::fogColor);
    t.Field("skyTopColor", &LevelMood::skyTopColor).Field("skyBottomColor", &LevelMood::skyBottomColor);
    t.Field("platformBottom", &LevelMood::platformBottom).Field("platformLine", &LevelMood::platformLine);
    t.Field("platformMiddle", &LevelMood::platformMiddle).Field("platformTop", &LevelMood::platformTop);
    t.Field("ground", &LevelMood::ground);
}

// Gives black when automatic colours are off. `cPower` is a divisor for Shade and Saturation and
// must not be zero; the other two types ignore it.
Color LevelMood::AutoColorize(ColorizeType cType, float cPower) const {
    if (!autoColorize)
        return Color::Black();
    float h, s, v;
    Color::RGBToHSV(moodMain, h, s, v);
    switch (cType) {
        case ColorizeType::Shade:
            // A larger power is darker: value 0.8 at power 4 becomes 0.2.
            return Color::HSVToRGB(h, s, v / cPower);
        case ColorizeType::Complementary:
            return moodMain;
        case ColorizeType::Saturation:
            // A larger power is paler: saturation 0.7 at 3.5 becomes 0.2.
            return Color::HSVToRGB(h, s / cPower, v);
        case ColorizeType::FogConvert:
            return Color::HSVToRGB(h, s * 0.5f, v * 1.25f);
    }
    // Reached only by a number cast to the enum that matches none of its values.
    throw std::out_of_range("cType: " + std::to_string(static_cast<int>(cType)) + " is not a ColorizeType");
}

// The same formula as the Shade case, but for any colour and regardless of autoColorize.
Color LevelMood::ShadeIt(Color colorH, float sPower) {
    float h, s, v;
    Color::RGBToHSV(colorH, h, s, v);
    return Color::HSVToRGB(h, s, v / sPower);
}

void LevelMood::OnCreate() {
    platformMiddleSet = moodMain;
    // Overwrites the scene's values for these six colours; with autoColorize off they stay as the
    // scene set them.
    if (autoColorize) {
        skyTopColor = moodMain;
        skyBottomColor = AutoColorize(ColorizeType::Saturation, 3.5f);
        fogColor = AutoColorize(ColorizeType::FogConvert, 1.0f);
        platformBottom = AutoColorize(ColorizeType::Shade, 4.0f);
        platformLine = AutoColorize(ColorizeType::Shade, 7.0f);
        platformTop = AutoColorize(ColorizeType::Saturation, 3.5f);
    }
    RenderSettings& settings = engine().renderSettings;
    settings.fog = fogActive;
    settings.fogColor = fogColor;
    settings.fogEndDistance = fogDistanceEnd;
    settings.fogStartDistance = fogDistanceStart;
    if (settings.skybox) {
        settings.skybox->SetColor("_Color2", skyTopColor);
        settings.skybox->SetColor("_Color1", skyBottomColor);
    }
}

void LevelMood::SetXObject(SceneObject& item) {
    auto* renderer = item.Get<MeshRenderer>();
    if (!renderer)
        return;
    Material& material = renderer->material();
    material.SetColor("_Color", platformLine);
    // Both get the same shade, at half the line colour's value: 0.6 becomes 0.3.
    material.SetColor("_ColorDimCurve", ShadeIt(platformLine, 2.0f));
    material.SetColor("_OutlineColor", ShadeIt(platformLine, 2.0f));
}
}  // namespace Entities
