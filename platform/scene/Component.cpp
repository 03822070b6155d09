/*
 * Reaches the transform, scene and engine through the owning object. That pointer is null until
 * the component is attached, so a component's constructor must not call these methods; OnCreate is
 * the first hook that may.
 */
#include "platform/scene/Component.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

Component::~Component() = default;

Transform& Component::transform() const {
    return _object->transform;
}
Scene& Component::scene() const {
    return _object->scene();
}
Engine& Component::engine() const {
    return _object->scene().engine();
}

// Does not itself look at a queued destruction, which Scene::Runs also tests.
bool Component::isActiveAndEnabled() const {
    return enabled && _object->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().routines.Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    engine().routines.Stop(handle);
}

void Component::StopAllRoutines() {
    engine().routines.StopAllOf(*this);
}
