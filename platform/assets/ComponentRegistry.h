#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

// Writes one parsed field of a template component into a fresh copy of it.
using ComponentAssigner = std::function<void(Component&, SpawnContext&)>;

// A component type that templates can name: how to make one and how to read its fields.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::vector<ComponentAssigner>(const TemplateValue& fields)> parseFields;
    bool needsNonZeroScale = false;  // its object's scale, with its parents', must be non-zero on every axis
};

// Every component type that templates may use, by the name they use for it. Types register once at
// start-up, each with the field table of its static Describe function.
class ComponentRegistry {
public:
    template <class T>
    void Register(std::string name) {
        ComponentType type;
        type.name = name;
        type.create = [] { return std::make_unique<T>(); };
        if constexpr (requires { T::needsNonZeroScale; })
            type.needsNonZeroScale = T::needsNonZeroScale;
        type.parseFields = [](const TemplateValue& fields) {
            std::vector<ComponentAssigner> assigners;
            for (auto& assign : FieldTable<T>::Of().ParseAll(fields, {"type"})) {
                assigners.push_back(
                    [assign](Component& c, SpawnContext& context) { assign(static_cast<T&>(c), context); });
            }
            return assigners;
        };
        _types[std::move(name)] = std::move(type);
    }

    // The type of that name, or null.
    const ComponentType* Find(std::string_view name) const {
        auto it = _types.find(std::string(name));
        return it == _types.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, ComponentType> _types;
};
