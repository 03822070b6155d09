/*
 * Gives each new settings object its own sky material, already filled with two gradient colours.
 */
#include "platform/render/RenderSettings.h"

RenderSettings::RenderSettings() : skybox(std::make_shared<Material>()) {
    skybox->name = "Sky";
    skybox->shader = "Sky";
    skybox->SetColor("_Color1", Color{0.85f, 0.9f, 1.0f, 1.0f});
    skybox->SetColor("_Color2", Color{0.35f, 0.55f, 0.9f, 1.0f});
}
