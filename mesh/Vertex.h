#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Kelda {

// A self-contained copy of one mesh corner: the index and value of its position and every per-corner
// attribute. Channels a mesh does not carry read as zero.
struct Vertex {
    int32_t posIndex = 0;
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 tangent{0.0f};  // direction only; the engine mesh's handedness is not kept
    glm::vec2 uv0{0.0f};
    glm::vec2 uv1{0.0f};
    glm::vec2 uv2{0.0f};
    glm::vec2 uv3{0.0f};

    // Texture-coordinate set `set` (0 to 3).
    glm::vec2& UV(int set) { return set == 0 ? uv0 : set == 1 ? uv1 : set == 2 ? uv2 : uv3; }
    // Texture-coordinate set `set` (0 to 3).
    const glm::vec2& UV(int set) const { return set == 0 ? uv0 : set == 1 ? uv1 : set == 2 ? uv2 : uv3; }
};

}  // namespace Kelda
