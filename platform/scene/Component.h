#pragma once

#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

class SceneObject;
class Transform;
class Scene;
class Engine;
class Collider;
struct Collision;

// A behaviour attached to a scene object. The engine calls its hooks at fixed moments of the frame
// (see Engine::Step); every hook is empty by default, so a component overrides only what it needs.
class Component : public Referent {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *_object; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    // Hooks run only while the component is enabled and its object is active in the hierarchy.
    bool enabled = true;
    bool isActiveAndEnabled() const;

    // Creation step: right after the component's object has been created and its fields set.
    virtual void OnCreate() {}
    // First-frame step: once, before the component's first per-frame step.
    virtual void OnFirstFrame() {}
    // Per-frame step.
    virtual void OnFrame() { _noFrameStep = true; }
    // Before each fixed physics step.
    virtual void OnPhysicsStep() { _noPhysicsStep = true; }
    virtual void OnCollisionBegin(const Collision&) {}
    virtual void OnTriggerBegin(Collider&) {}
    // Destruction step: at the end of the frame in which the component or its object was destroyed.
    virtual void OnDestroyed() {}

    // Runs the routine's first step at once and the rest as its waits fall due; it ends with this component.
    RoutineHandle StartRoutine(Routine routine);
    // Ends a routine before it finishes; a handle of a finished routine is ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    bool firstFrameDone() const { return _firstFrameDone; }
    bool destroyQueued() const { return _destroyQueued; }

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* _object = nullptr;
    bool _firstFrameDone = false;
    bool _destroyQueued = false;
    bool _destructionRan = false;
    // Set when the empty default step ran: a component whose type leaves that step alone is not visited
    // for it again, so a scene of many such components costs nothing per frame.
    bool _noFrameStep = false;
    bool _noPhysicsStep = false;
};
