#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/Fields.h"

// The shake stage of a follow camera: a smooth random wobble of the camera's position and rotation
// around where the rig puts it. The amplitude gain scales how far it wobbles (0 keeps the camera still)
// and the frequency gain how fast; changing the frequency never makes the wobble jump.
struct CameraNoise {
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    glm::vec3 positionAmplitude{0.12f, 0.12f, 0.08f};  // world units at gain 1
    glm::vec3 rotationAmplitude{1.2f, 1.2f, 0.8f};     // degrees about x, y, z at gain 1
    float frequency = 2.0f;                            // wobbles per second at gain 1

    static void Describe(FieldTable<CameraNoise>& t);

    // Moves the wobble on by `dt` seconds at the current frequency.
    void Advance(float dt);
    // The offset from the rig's position, in the camera's own axes.
    glm::vec3 positionOffset() const;
    // The turn on top of the rig's rotation.
    glm::quat rotationOffset() const;

private:
    double _phase = 0.0;  // wobbles so far
};
