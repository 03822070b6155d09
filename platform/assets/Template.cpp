/*
 * Turns the JSON text of a template or scene into a flat, pre-order list of object entries, with
 * component fields already parsed into assigners that run later on a copy. Parse walks the tree
 * twice: CollectIds numbers the objects and records their ids in the TemplateSource, then
 * ParseObject builds the entries, so a reference may name an object that comes later in the file.
 * Both walks must visit objects in the same order, because a reference is stored as an index into
 * that list. A bad value ends the load with an exception.
 */
#include "platform/assets/Template.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetJson.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace {
using Json = nlohmann::ordered_json;

// Template files are outside input. This bound sits far above any real level (the largest holds a few
// hundred objects).
constexpr int maxTemplateObjects = 10000;

void CollectIds(const TemplateValue& node, TemplateSource& source, int& index) {
    if (!node.IsObject())
        node.Fail("expected an object");
    // Indices 0 to 9999 pass, so the 10001st object is refused, before ParseObject has built a
    // single entry.
    if (index >= maxTemplateObjects)
        node.Fail("more than " + std::to_string(maxTemplateObjects) + " objects in one template");
    // Numbered before its children, to match the slot ParseObject gives the same object. If a root
    // has children A and B, and A has one child, the root is 0, A is 1, A's child is 2 and B is 3.
    int self = index++;
    if (auto id = node.Member("id")) {
        std::string key = id->AsString();
        // emplace keeps the first entry and returns false for a repeated id. The map covers the
        // whole file, so ids must differ between top-level objects too.
        if (!source.ids.emplace(key, self).second)
            id->Fail("duplicate id \"" + key + "\"");
    }
    if (auto children = node.Member("children")) {
        for (std::size_t i = 0; i < children->size(); ++i)
            CollectIds((*children)[i], source, index);
    }
}

int ParseLayer(const TemplateValue& v) {
    if (v.IsNumber()) {
        // AsInt refuses a fraction such as 2.5, so only whole layer numbers reach the range check.
        int layer = v.AsInt();
        if (layer < 0 || layer >= Layers::count)
            v.Fail("layer out of range");
        return layer;
    }
    std::string name = v.AsString();
    int layer = Layers::Index(name);
    if (layer < 0)
        v.Fail("unknown layer \"" + name + "\"");
    return layer;
}

void ParseTransform(const TemplateValue& v, Template::ObjectEntry& entry) {
    // Fields the file leaves out keep the defaults of ObjectEntry: origin, no rotation, scale 1.
    for (const auto& [key, value] : v.Members()) {
        if (key == "position")
            entry.position = ParseVector<3>(value);
        else if (key == "rotation")
            entry.rotation = ParseRotation(value);
        else if (key == "scale")
            entry.scale = ParseVector<3>(value);
        else
            value.Fail("unknown transform field \"" + key + "\"");
    }
}

Template::ComponentEntry ParseComponent(const TemplateValue& v) {
    auto typeName = v.Member("type");
    if (!typeName)
        v.Fail("component without a \"type\"");
    std::string name = typeName->AsString();
    const ComponentType* type = v.source().assets->registry().Find(name);
    if (!type)
        typeName->Fail("unknown component type \"" + name + "\"");
    // The entry keeps a plain pointer into the registry, which must therefore outlive the
    // template.
    return {type, type->parseFields(v)};
}

// An object whose components need a volume must not be flattened, by its own scale or a parent's.
void CheckScale(const TemplateValue& v, int self, const std::vector<Template::ObjectEntry>& objects) {
    const auto& components = objects[self].components;
    bool needed = std::any_of(components.begin(), components.end(),
                              [](const Template::ComponentEntry& c) { return c.type->needsNonZeroScale; });
    if (!needed)
        return;
    // Climbs from the object to its root, whose parent is -1. A parent scale of [1, 0, 1] fails a
    // child that needs volume even when the child's own scale is [1, 1, 1].
    for (int i = self; i >= 0; i = objects[i].parent) {
        glm::vec3 s = objects[i].scale;
        if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) {
            std::string whose =
                i == self ? "its scale" : "the scale of its parent \"" + objects[i].name + "\"";
            v.Fail("a collider needs a non-zero scale on every axis, but " + whose + " has a 0");
        }
    }
}

void ParseObject(const TemplateValue& v, int parent, std::vector<Template::ObjectEntry>& objects) {
    int self = static_cast<int>(objects.size());
    objects.emplace_back();
    objects[self].parent = parent;
    std::optional<TemplateValue> children;
    for (const auto& [key, value] : v.Members()) {
        // Valid only while the vector does not grow, so nothing inside this loop may add an
        // object.
        Template::ObjectEntry& entry = objects[self];
        if (key == "name")
            entry.name = value.AsString();
        else if (key == "tag")
            entry.tag = value.AsString();
        else if (key == "layer")
            entry.layer = ParseLayer(value);
        else if (key == "active")
            entry.active = value.AsBool();
        else if (key == "id")
            continue;
        else if (key == "transform")
            ParseTransform(value, entry);
        else if (key == "components") {
            for (std::size_t i = 0; i < value.size(); ++i)
                entry.components.push_back(ParseComponent(value[i]));
        } else if (key == "children") {
            value.size();  // must be an array
            // Kept for after the loop: parsing children now would grow the vector under `entry`,
            // and a "scale" written after "children" would not have been read yet.
            children = value;
        } else {
            value.Fail("unknown object field \"" + key + "\"");
        }
    }
    // Runs once all members are read, since "components" may come before "transform" in the file.
    // Parents are complete by now, because children are parsed last.
    CheckScale(v, self, objects);
    if (children) {
        for (std::size_t i = 0; i < children->size(); ++i)
            ParseObject((*children)[i], self, objects);
    }
}
}  // namespace

glm::quat ParseRotation(const TemplateValue& v) {
    if (v.IsArray() && v.size() == 3)
        return EulerDegrees(ParseVector<3>(v));
    if (v.IsArray() && v.size() == 4) {
        glm::vec4 q = ParseVector<4>(v);
        // The file order is x, y, z, w, but the glm constructor takes w first.
        glm::quat rotation(q.w, q.x, q.y, q.z);
        // A near-zero quaternion has no usable direction to normalise. Other lengths are accepted:
        // [0, 0, 0, 2] becomes the identity.
        if (glm::length(q) < 1e-6f)
            v.Fail("a rotation quaternion must not be zero");
        return glm::normalize(rotation);
    }
    v.Fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
}

Color ParseColor(const TemplateValue& v) {
    if (v.IsString()) {
        auto color = Color::FromHex(v.AsString());
        if (!color)
            v.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return *color;
    }
    if (v.IsArray() && (v.size() == 3 || v.size() == 4)) {
        // Three numbers give an opaque colour, with alpha 1.
        Color c{v[0].AsFloat(), v[1].AsFloat(), v[2].AsFloat(), v.size() == 4 ? v[3].AsFloat() : 1.0f};
        return c;
    }
    v.Fail("expected a colour \"#RRGGBB\" or [r, g, b, a]");
}

int ParseRefIndex(const TemplateValue& v) {
    auto id = v.IsObject() ? v.Member("ref") : std::nullopt;
    // "ref" must be the only key, so an extra or misspelt one is reported rather than ignored.
    if (!id || v.Keys().size() != 1)
        v.Fail("expected {\"ref\": \"id\"}");
    std::string key = id->AsString();
    auto it = v.source().ids.find(key);
    if (it == v.source().ids.end())
        id->Fail("no object with id \"" + key + "\" in this template");
    // The pre-order index from CollectIds, which a copy later uses to pick from
    // SpawnContext::objects.
    return it->second;
}

std::shared_ptr<Template> Template::LoadFile(const std::filesystem::path& file, const std::string& path,
                                             AssetStore& assets) {
    return Parse(ReadWholeFile(file, path + extension, Template::maxFileBytes), path + extension, assets);
}

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& name,
                                          AssetStore& assets) {
    // Covers text handed straight to Parse, which has not passed the size limit given to
    // ReadWholeFile.
    if (text.size() > Template::maxFileBytes)
        throw AssetError(name + ": larger than " + std::to_string(Template::maxFileBytes >> 20) +
                         " MB, more than any template needs");
    Json json = ParseAssetJson(text, name);
    // Nodes hold a pointer to this source, so it must stay alive through both walks, and ids added
    // later are visible to nodes made earlier.
    TemplateSource source{name, &assets, {}};
    TemplateValue root(&json, source);
    auto result = std::make_shared<Template>();
    result->_name = name;

    // A scene file lists its top-level objects; a template file is one object.
    std::vector<TemplateValue> roots;
    // Member throws on anything but an object, hence the kind test first. A root of another kind
    // goes to the else branch, and CollectIds reports it.
    if (root.IsObject() && root.Member("objects")) {
        TemplateValue list = *root.Member("objects");
        for (std::size_t i = 0; i < list.size(); ++i)
            roots.push_back(list[i]);
    } else {
        roots.push_back(root);
    }
    // One counter runs across all roots, so ids index the whole list and not a single tree.
    int index = 0;
    for (const auto& node : roots)
        CollectIds(node, source, index);
    // Needs the finished id table, because reference fields are looked up while components are
    // parsed.
    for (const auto& node : roots)
        ParseObject(node, -1, result->_objects);
    return result;
}
