#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/RigPart.h"

// One frame of a clip: for each rig part, a turn from its rest rotation and a shift from its rest
// position, and which parts the clip moves at all (the others are left to whoever else moves them).
struct RigPose {
    struct Part {
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 shift{0.0f};
    };

    std::array<Part, rigPartCount> parts{};
    std::uint32_t moved = 0;  // bit per RigPart

    // Turns a part by Euler degrees (applied z, x, y, as everywhere in the engine).
    void Turn(RigPart part, glm::vec3 eulerDegrees);
    void Shift(RigPart part, glm::vec3 offset);
    // Whether the pose moves that part at all.
    bool Moves(RigPart part) const { return (moved >> static_cast<int>(part)) & 1u; }

    // The pose `t` of the way from `from` to `to`; a part only one of them moves blends with its rest pose.
    static RigPose Blend(const RigPose& from, const RigPose& to, float t);
};
