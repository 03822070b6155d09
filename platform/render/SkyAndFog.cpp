/*
 * Copies the component's fields into the engine's render settings once, at creation; changing a
 * field afterwards does not reach the settings through this code.
 */
#include "platform/render/SkyAndFog.h"

#include "platform/engine/Engine.h"

void SkyAndFog::Describe(FieldTable<SkyAndFog>& t) {
    t.Field("fog", &SkyAndFog::fog)
        .Field("fogColor", &SkyAndFog::fogColor)
        .Field("fogStartDistance", &SkyAndFog::fogStartDistance)
        .Field("fogEndDistance", &SkyAndFog::fogEndDistance)
        .Field("skyBottomColor", &SkyAndFog::skyBottomColor)
        .Field("skyTopColor", &SkyAndFog::skyTopColor)
        .Field("ambientLight", &SkyAndFog::ambientLight)
        .Field("sunColor", &SkyAndFog::sunColor)
        .Field("sunDirection", &SkyAndFog::sunDirection);
}

void SkyAndFog::OnCreate() {
    RenderSettings& settings = engine().renderSettings;
    settings.fog = fog;
    settings.fogColor = fogColor;
    settings.fogStartDistance = fogStartDistance;
    settings.fogEndDistance = fogEndDistance;
    // The colours below are written through this pointer, so an emptied sky is first replaced with
    // the default one. An existing material is changed in place, which anyone else holding it will
    // see.
    if (!settings.skybox)
        settings.skybox = RenderSettings().skybox;
    settings.skybox->SetColor("_Color1", skyBottomColor);
    settings.skybox->SetColor("_Color2", skyTopColor);
    settings.ambientLight = ambientLight;
    settings.sunColor = sunColor;
    settings.sunDirection = sunDirection;
}
