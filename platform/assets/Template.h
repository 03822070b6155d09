#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/ComponentRegistry.h"

class AssetStore;

// An object template read from a JSON file: a tree of objects, each with its name, tag, layer, active
// flag, placement, components with their fields, and children. Everything is parsed and checked when the
// file loads, so copying a template into the scene cannot fail half-way.
class Template {
public:
    struct ComponentEntry {
        const ComponentType* type;
        std::vector<ComponentAssigner> fields;
    };
    struct ObjectEntry {
        std::string name;
        std::string tag;
        int layer = 0;
        bool active = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int parent = -1;  // index in `objects`, -1 for a root
        std::vector<ComponentEntry> components;
    };

    static constexpr const char* extension = ".json";
    // Larger files are refused unread.
    static constexpr std::uintmax_t maxFileBytes = std::uintmax_t(4) << 20;
    static std::shared_ptr<Template> LoadFile(const std::filesystem::path& file, const std::string& path,
                                              AssetStore& assets);
    // Parses JSON text; `name` is what error messages call the file.
    static std::shared_ptr<Template> Parse(const std::string& text, const std::string& name,
                                           AssetStore& assets);

    const std::string& name() const { return _name; }
    // Every object in pre-order: a parent before its children, children in file order.
    const std::vector<ObjectEntry>& objects() const { return _objects; }

private:
    std::string _name;
    std::vector<ObjectEntry> _objects;
};
