#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/ContactPoint.h"

class Collider;
class SceneObject;

// A contact that began in the last physics step, as handed to OnCollisionBegin of the components on one
// side of the pair.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    SceneObject* object = nullptr;       // the other collider's object
    Collider* ownCollider = nullptr;     // the collider on the receiving side
    std::vector<ContactPoint> contacts;  // at least one
    glm::vec3 relativeVelocity{0.0f};    // the receiving side's body velocity minus the other's
};
