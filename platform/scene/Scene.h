#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

class Engine;
class Template;

// Owns every scene object and runs the per-object steps of a frame in creation order. Removal is
// queued and applied at the end of the frame, so an object can destroy itself, or anything else,
// in the middle of a step.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return _engine; }
    // The table the Refs to this scene's objects and components resolve through.
    RefTable& refs() const { return _refs; }

    // A new empty object, at the top level or under `parent`, at the parent's origin.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Copies a template's root at a world position and rotation (under `parent` when given), then runs
    // every new object's creation step, depth-first. A template that cannot be copied leaves the scene as
    // it was.
    SceneObject& Spawn(const Template& source, glm::vec3 position, glm::quat rotation,
                       Transform* parent = nullptr);
    // Copies every root of a template with its own placement (a scene file).
    void Load(const Template& source);

    // Queues the object and its subtree for removal at the end of the frame, or once `delaySeconds` of
    // scaled time have passed.
    void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);

    // The first object with the tag in creation order, active or not; null if none.
    SceneObject* FindTagged(std::string_view tag) const;
    std::vector<SceneObject*> FindAllTagged(std::string_view tag) const;
    // The first active object with that name.
    SceneObject* FindNamed(std::string_view name) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return _objects; }

    // Frame phases, called by the engine in this order.
    void RunFirstFrames();
    void RunPhysicsHooks();
    void RunFrameHooks();
    void RunEndOfFrame();

    // Called by SceneObject when a component is attached.
    void Register(Component& component);

private:
    struct TimedDestroy {
        Ref<SceneObject> object;
        double dueTime;
    };

    void QueueSubtree(SceneObject& object);
    void RemoveQueued();
    bool Runs(const Component& component) const;
    // Runs one step of every component of `steppers` that is due for it, then drops those whose step turned
    // out to be the empty default (flagged by `noStep`).
    void RunSteps(std::vector<Component*>& steppers, void (Component::*step)(), bool Component::*noStep);
    std::vector<SceneObject*> SpawnObjects(const Template& source, Transform* parent);
    void RunCreationSteps(const std::vector<SceneObject*>& objects);

    Engine& _engine;
    RefTable& _refs;
    std::vector<std::unique_ptr<SceneObject>> _objects;  // creation order
    std::vector<Component*> _components;                 // creation order; null where one was removed
    std::vector<Component*> _frameSteppers;              // those that may have a per-frame step, in order
    std::vector<Component*> _physicsSteppers;            // those that may have a physics step, in order
    std::vector<Component*> _pendingFirstFrame;
    std::vector<TimedDestroy> _timedDestroys;
    bool _anyQueued = false;
};
