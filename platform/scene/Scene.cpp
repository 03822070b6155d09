/*
 * Owns one scene's objects and carries them from creation, through their per-frame hooks, to
 * destruction. Objects hold their components, while the scene keeps plain pointers to them in
 * separate lists for first-frame, physics and frame steps. Destroying only sets flags;
 * RunEndOfFrame leads to the actual deletion, so pointers stay usable until then. A component gets
 * no physics or frame step before RunFirstFrames has handled it.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"

Scene::Scene(Engine& engine) : _engine(engine), _refs(engine.refs) {}

Scene::~Scene() {
    for (auto& object : _objects) {
        for (auto& component : object->_components)
            _engine.routines.StopAllOf(*component);
    }
    // Flatten the hierarchy first so no transform is left pointing at a deleted parent.
    for (auto& object : _objects)
        object->transform.SetParent(nullptr, false);
    while (!_objects.empty())
        _objects.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *_objects.back();
    if (parent)
        object.transform.SetParent(parent, false);
    return object;
}

// The object keeps ownership, so RemoveQueued must purge these lists before a component is freed.
// Registering one twice would run its hooks twice.
void Scene::Register(Component& component) {
    _components.push_back(&component);
    _frameSteppers.push_back(&component);
    _physicsSteppers.push_back(&component);
    _pendingFirstFrame.push_back(&component);
}

// Builds the whole copy in `made`, then moves it into _objects. The result follows the template's
// entry order, and the callers still have to run the creation steps.
std::vector<SceneObject*> Scene::SpawnObjects(const Template& source, Transform* parent) {
    const auto& entries = source.objects();
    std::vector<std::unique_ptr<SceneObject>> made;
    made.reserve(entries.size());
    SpawnContext context;
    context.objects.reserve(entries.size());
    for (const auto& entry : entries) {
        made.push_back(std::make_unique<SceneObject>(*this, entry.name));
        context.objects.push_back(made.back().get());
    }
    // Make and fill the components before anything joins the scene: a bad reference then leaves no trace.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SceneObject& object = *made[i];
        for (const auto& componentEntry : entries[i].components) {
            object._components.push_back(componentEntry.type->create());
            object._components.back()->_object = &object;
            // Now, before the fields are set: a field may hold a Ref to a component made in this loop.
            object._components.back()->Enlist(_refs);
        }
        object.ComponentsChanged();
    }
    // A second pass, because a field may refer to an object or component of a later entry, which
    // has to exist by then.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t c = 0; c < entries[i].components.size(); ++c) {
            for (const auto& assign : entries[i].components[c].fields)
                assign(*made[i]->_components[c], context);
        }
    }

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        SceneObject& object = *made[i];
        object.tag = entry.tag;
        object.layer = entry.layer;
        object._activeSelf = entry.active;
        // The entry's parent is an index: 0 gives made[0], while a negative value marks a top
        // object, which goes under `parent` or stays unparented when that is null.
        Transform* newParent = entry.parent >= 0 ? &made[entry.parent]->transform : parent;
        if (newParent)
            object.transform.SetParent(newParent, false);
        object.HierarchyChanged();
        object.transform.SetLocalPosition(entry.position);
        object.transform.SetLocalRotation(entry.rotation);
        object.transform.SetLocalScale(entry.scale);
    }
    for (auto& object : made) {
        for (auto& component : object->_components)
            Register(*component);
        _objects.push_back(std::move(object));
    }
    return context.objects;
}

SceneObject& Scene::Spawn(const Template& source, glm::vec3 position, glm::quat rotation, Transform* parent) {
    if (source.objects().empty())
        throw AssetError(source.name() + ": the template holds no object");
    std::vector<SceneObject*> objects = SpawnObjects(source, parent);
    SceneObject& root = *objects.front();
    // Replaces the template's placement of the first entry, before the creation steps so that
    // OnCreate sees the final position and rotation.
    root.transform.SetPosition(position);
    root.transform.SetRotation(rotation);
    RunCreationSteps(objects);
    return root;
}

void Scene::Load(const Template& source) {
    RunCreationSteps(SpawnObjects(source, nullptr));
}

// Collects the components first, as OnCreate may change the lists being walked. The enabled and
// active flags are not consulted, so inactive components get this step too.
void Scene::RunCreationSteps(const std::vector<SceneObject*>& objects) {
    // Only the copied components: one that a creation step adds has had its own creation step already.
    std::vector<Ref<Component>> copied;
    for (SceneObject* object : objects) {
        for (auto& component : object->_components)
            copied.emplace_back(component.get());
    }
    for (auto& component : copied) {
        if (component)
            component->OnCreate();
    }
}

// A delay of zero or less queues at once. Otherwise the entry holds a Ref, so an object destroyed
// earlier just drops out of the timed list.
void Scene::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        _timedDestroys.push_back({Ref<SceneObject>(object), _engine.clock.time + delaySeconds});
        return;
    }
    QueueSubtree(object);
}

void Scene::Destroy(Component& component) {
    component._destroyQueued = true;
    component._object->ComponentsChanged();
    _anyQueued = true;
}

// Repeating this on a queued subtree leaves its marks as they are, which RemoveQueued relies on,
// but raises _anyQueued again.
void Scene::QueueSubtree(SceneObject& object) {
    object._destroyQueued = true;
    for (auto& component : object._components)
        component->_destroyQueued = true;
    object.ComponentsChanged();
    for (Transform* child : object.transform.children())
        QueueSubtree(child->object());
    _anyQueued = true;
}

// Returns the earliest match in the order objects joined the scene. Inactive objects count, unlike
// in FindNamed, and queued ones are skipped though they still exist.
SceneObject* Scene::FindTagged(std::string_view tag) const {
    for (const auto& object : _objects) {
        if (object->tag == tag && !object->_destroyQueued)
            return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllTagged(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& object : _objects) {
        if (object->tag == tag && !object->_destroyQueued)
            found.push_back(object.get());
    }
    return found;
}

SceneObject* Scene::FindNamed(std::string_view name) const {
    for (const auto& object : _objects) {
        if (object->name == name && object->activeInHierarchy() && !object->_destroyQueued)
            return object.get();
    }
    return nullptr;
}

bool Scene::Runs(const Component& component) const {
    return !component._destroyQueued && component.enabled && component._object->activeInHierarchy();
}

void Scene::RunFirstFrames() {
    // A component whose object is inactive keeps waiting; one made during these steps waits for the next
    // frame.
    std::vector<Component*> pending;
    pending.swap(_pendingFirstFrame);
    for (Component* component : pending) {
        if (component->_destroyQueued)
            continue;
        if (!Runs(*component)) {
            _pendingFirstFrame.push_back(component);
            continue;
        }
        // Set before the call, so firstFrameDone() already reads true inside the hook, and
        // RunSteps may visit the component from now on.
        component->_firstFrameDone = true;
        component->OnFirstFrame();
    }
}

// The base version of a step sets the flag behind `noStep`, so a component without an override is
// visited once and then leaves the list for good.
void Scene::RunSteps(std::vector<Component*>& steppers, void (Component::*step)(), bool Component::*noStep) {
    // by index: a step may add components, which wait for their first frame
    bool anyEmpty = false;
    for (std::size_t i = 0; i < steppers.size(); ++i) {
        Component* component = steppers[i];
        if (component && component->_firstFrameDone && Runs(*component)) {
            (component->*step)();
            anyEmpty = anyEmpty || component->*noStep;
        }
    }
    // Erasing waits until the loop is over, since removing an entry inside it would shift the next
    // one under an index already used.
    if (anyEmpty)
        std::erase_if(steppers, [noStep](Component* c) { return c && c->*noStep; });
}

void Scene::RunPhysicsHooks() {
    RunSteps(_physicsSteppers, &Component::OnPhysicsStep, &Component::_noPhysicsStep);
}

void Scene::RunFrameHooks() {
    RunSteps(_frameSteppers, &Component::OnFrame, &Component::_noFrameStep);
}

void Scene::RunEndOfFrame() {
    double now = _engine.clock.time;
    for (std::size_t i = 0; i < _timedDestroys.size();) {
        // The tolerance below absorbs rounding: 0.1f is about 0.1000000015, so a destroy set at
        // time 0 would otherwise miss a frame at 0.1. Erasing shifts the next entry into place, so
        // i moves only when an entry stays.
        if (!_timedDestroys[i].object) {
            _timedDestroys.erase(_timedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (now + 1e-5 >= _timedDestroys[i].dueTime) {
            QueueSubtree(*_timedDestroys[i].object);
            _timedDestroys.erase(_timedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (_anyQueued)
        RemoveQueued();
}

void Scene::RemoveQueued() {
    // Destruction steps first, while everything is still in place. They may destroy more.
    while (_anyQueued) {
        _anyQueued = false;
        // Whatever was put under a dying object after it was queued goes with it.
        for (std::size_t i = 0; i < _objects.size(); ++i) {
            if (_objects[i]->_destroyQueued)
                QueueSubtree(*_objects[i]);
        }
        // QueueSubtree has just raised this flag again. Without clearing it, one dying object
        // would keep the loop going for ever; now only a destruction step can cause another pass.
        _anyQueued = false;
        // A separate list, because OnDestroyed may register components and reallocate _components.
        // _destructionRan keeps later passes from running a step twice.
        std::vector<Component*> dying;
        for (Component* component : _components) {
            if (component && component->_destroyQueued && !component->_destructionRan)
                dying.push_back(component);
        }
        for (Component* component : dying) {
            component->_destructionRan = true;
            _engine.routines.StopAllOf(*component);
            component->OnDestroyed();
            // Again, since OnDestroyed may have started a routine, which would outlive its
            // component.
            _engine.routines.StopAllOf(*component);
        }
    }
    // The plain pointers go first; the erase on each object's _components below frees what they
    // point at.
    auto gone = [](Component* c) { return !c || c->_destroyQueued; };
    std::erase_if(_components, gone);
    std::erase_if(_frameSteppers, gone);
    std::erase_if(_physicsSteppers, gone);
    std::erase_if(_pendingFirstFrame, [](Component* c) { return c->_destroyQueued; });
    for (auto& object : _objects) {
        if (std::erase_if(object->_components, [](const auto& c) { return c->_destroyQueued; }) > 0)
            object->ComponentsChanged();
    }
    // Detach every dying object before deleting any, so none is left pointing at a deleted parent.
    for (auto& object : _objects) {
        if (object->_destroyQueued)
            object->transform.SetParent(nullptr, false);
    }
    std::erase_if(_objects, [](const auto& object) { return object->_destroyQueued; });
}
