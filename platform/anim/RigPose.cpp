/*
 * Builds a pose one part at a time, each write also setting that part's bit in `moved`, and mixes
 * two poses into one.
 */
#include "platform/anim/RigPose.h"

#include "math/SimRotation.h"
#include "platform/scene/Transform.h"

void RigPose::Turn(RigPart part, glm::vec3 eulerDegrees) {
    parts[static_cast<std::size_t>(part)].turn = EulerDegrees(eulerDegrees);
    moved |= 1u << static_cast<int>(part);
}

void RigPose::Shift(RigPart part, glm::vec3 offset) {
    parts[static_cast<std::size_t>(part)].shift = offset;
    moved |= 1u << static_cast<int>(part);
}

RigPose RigPose::Blend(const RigPose& from, const RigPose& to, float t) {
    RigPose blended;
    // A part moved by only one pose stays marked, so a shift of 4 in `from` against none in `to`
    // gives 3 at t = 0.25.
    blended.moved = from.moved | to.moved;
    for (std::size_t i = 0; i < blended.parts.size(); ++i) {
        blended.parts[i].turn = SimMath::Slerp(from.parts[i].turn, to.parts[i].turn, t);
        blended.parts[i].shift = glm::mix(from.parts[i].shift, to.parts[i].shift, t);
    }
    return blended;
}
