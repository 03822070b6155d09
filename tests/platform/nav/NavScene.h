#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"

// A small level built in the test: a floor tagged "Platform" with its top at height 0, blocks standing on
// it, a navigation surface, and characters that walk on it.
class NavScene : public ::testing::Test {
protected:
    SceneObject& Floor(glm::vec3 center, glm::vec3 size) {
        SceneObject& floor = Block("floor", center - glm::vec3(0, 1.0f, 0), {size.x, 1.0f, size.z});
        floor.tag = "Platform";
        return floor;
    }
    // A box standing on the floor, `center` at its foot.
    SceneObject& Block(const std::string& name, glm::vec3 foot, glm::vec3 size) {
        SceneObject& block = engine.scene.CreateObject(name);
        block.transform.SetPosition(foot + glm::vec3(0, size.y * 0.5f, 0));
        block.Add<BoxCollider>().size = size;
        return block;
    }
    NavSurface& Surface() {
        if (!surface)
            surface = &engine.scene.CreateObject("navmesh").Add<NavSurface>();
        return *surface;
    }
    NavSurface& Build() {
        Surface().BuildNavMesh();
        return *surface;
    }
    // A character with its feet at `feet`: capsule, kinematic body, agent.
    NavAgent& Walker(const std::string& name, glm::vec3 feet) {
        SceneObject& object = engine.scene.CreateObject(name);
        object.transform.SetPosition(feet);
        auto& capsule = object.Add<CapsuleCollider>();
        capsule.radius = 0.35f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        object.Add<RigidBody>().isKinematic = true;
        return object.Add<NavAgent>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(1.0f / 60.0f);
    }
    // Runs up to `seconds` until the agent stands within `reach` of `point`; true if it got there.
    bool WalkUntilNear(NavAgent& agent, glm::vec3 point, float seconds, float reach = 0.3f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            engine.Step(1.0f / 60.0f);
            glm::vec3 at = agent.transform().position();
            if (glm::length(glm::vec2(at.x - point.x, at.z - point.z)) < reach)
                return true;
        }
        return false;
    }

    Engine engine{"."};
    NavSurface* surface = nullptr;
};
