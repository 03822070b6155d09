/*
 * Derives each object's effective active state from its own flag and its parent's state, passes it
 * down the subtree, and joins new components to object and scene.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : Referent(scene.refs()), name(std::move(objectName)), _scene(scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    Transform* parent = transform.parent();
    RefreshActive(parent ? parent->object()._activeInHierarchy : true);
}

void SceneObject::HierarchyChanged() {
    Transform* parent = transform.parent();
    RefreshActive(parent ? parent->object()._activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    _activeInHierarchy = parentActive && _activeSelf;
    for (Transform* child : transform.children())
        child->object().RefreshActive(_activeInHierarchy);
}

// The owner is set, the component stored and Get's kept answers cleared before OnCreate, so a
// creation step can already reach its object and find itself through Get.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->_object = this;
    component->Enlist(_scene.refs());
    Component& attached = *component;
    _components.push_back(std::move(component));
    ComponentsChanged();
    _scene.Register(attached);
    attached.OnCreate();
}
