#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/Material.h"
#include "platform/util/Color.h"

// The scene-wide look: linear fog that blends surfaces into its colour between a start and an end
// distance from the camera, the sky material (a "Sky" material's "_Color1" at the bottom and "_Color2"
// at the top of a vertical gradient), and the one sun with the ambient light.
struct RenderSettings {
    RenderSettings();

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    std::shared_ptr<Material> skybox;  // never null unless code empties it; then the fog colour shows

    glm::vec3 sunDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels
    Color sunColor{1.0f, 0.96f, 0.9f, 1.0f};
    Color ambientLight{0.45f, 0.47f, 0.52f, 1.0f};
};
