#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

class Scene;

// One object of the scene: a name, a tag, a layer, an active flag, a transform and its components.
// The scene owns every object; an object owns its components. Code that keeps an object holds a Ref.
class SceneObject : public Referent {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag;
    int layer = 0;
    Transform transform{*this};

    Scene& scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    // Active itself and under active ancestors only.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Adds a component; its creation step runs before the call returns.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    // The first component of type T on this object, or null.
    template <class T>
    T* Get() const {
        // The answer is kept until a component joins or is queued for destruction: behaviours ask for the
        // same few types on every frame, and each cast is costly.
        const std::type_info* type = &typeid(T);
        for (const Lookup& lookup : _lookups) {
            if (lookup.type == type)
                return static_cast<T*>(lookup.found);
        }
        T* result = nullptr;
        for (const auto& c : _components) {
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyQueued()) {
                result = found;
                break;
            }
        }
        _lookups.push_back({type, result});
        return result;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> all;
        for (const auto& c : _components) {
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyQueued())
                all.push_back(found);
        }
        return all;
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* FindInDescendants() const {
        if (T* found = Get<T>())
            return found;
        for (Transform* child : transform.children()) {
            if (T* found = child->object().template FindInDescendants<T>())
                return found;
        }
        return nullptr;
    }
    // Every component of type T on this object and its descendants, depth-first.
    template <class T>
    std::vector<T*> GetAllInDescendants() const {
        std::vector<T*> all = GetAll<T>();
        for (Transform* child : transform.children()) {
            auto below = child->object().template GetAllInDescendants<T>();
            all.insert(all.end(), below.begin(), below.end());
        }
        return all;
    }
    // This object first, then its ancestors nearest first.
    template <class T>
    T* FindInAncestors() const {
        for (const Transform* t = &transform; t; t = t->parent()) {
            if (T* found = t->object().template Get<T>())
                return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    bool destroyQueued() const { return _destroyQueued; }

    // Called by Transform when the parent changes.
    void HierarchyChanged();

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);

    // Forgets the kept answers of Get: the components or their destruction marks have changed.
    void ComponentsChanged() const { _lookups.clear(); }

    struct Lookup {
        const std::type_info* type;
        void* found;  // the T* that Get returned, or null
    };

    Scene& _scene;
    std::vector<std::unique_ptr<Component>> _components;
    mutable std::vector<Lookup> _lookups;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
};
