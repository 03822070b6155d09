/*
 * Gives the physics tests a fresh engine per test, helpers that place simple shapes, and a
 * component that records contacts. Scene objects belong to the engine's scene and the helpers hand
 * out references to them, which must not be used after the object is destroyed. Bodies move when
 * Frames steps the engine.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

// Notes every contact event its object receives.
class ContactLog : public Component {
public:
    void OnCollisionBegin(const Collision& collision) override { collisions.push_back(collision); }
    void OnTriggerBegin(Collider& other) override { triggers.push_back(&other); }

    // Stored as copies, but the collider pointers inside are usable only while those colliders
    // exist.
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
};

// A small world built in the test: boxes, balls and capsules placed by name.
class PhysicsScene : public ::testing::Test {
protected:
    SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
        SceneObject& object = engine.scene.CreateObject(name);
        object.transform.SetPosition(position);
        auto& box = object.Add<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return object;
    }
    SceneObject& Ball(const std::string& name, glm::vec3 position, float radius = 0.5f) {
        SceneObject& object = engine.scene.CreateObject(name);
        object.transform.SetPosition(position);
        object.Add<SphereCollider>().radius = radius;
        // A ball gets a dynamic body at once, whereas Box adds none and leaves that to the caller.
        object.Add<RigidBody>();
        return object;
    }
    // A character-sized capsule standing with its feet at `feet`, on a kinematic body.
    SceneObject& Character(const std::string& name, glm::vec3 feet) {
        SceneObject& object = engine.scene.CreateObject(name);
        object.transform.SetPosition(feet);
        auto& capsule = object.Add<CapsuleCollider>();
        capsule.radius = 0.35f;
        capsule.height = 1.8f;
        // Half the height of 1.8, which puts the object's origin at the feet.
        capsule.center = glm::vec3(0.0f, 0.9f, 0.0f);
        object.Add<RigidBody>().isKinematic = true;
        return object;
    }
    // Fixed steps of 0.02 seconds, so 50 frames make one simulated second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(1.0f / 50.0f);
    }

    Engine engine{"."};
};
