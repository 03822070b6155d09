#include "platform/assets/Template.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace {
using Json = nlohmann::ordered_json;

// "line L, column C" of a byte offset, for parse errors.
std::string LineAndColumn(const std::string& text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void CollectIds(const TemplateValue& node, TemplateSource& source, int& index) {
    if (!node.IsObject())
        node.Fail("expected an object");
    int self = index++;
    if (auto id = node.Member("id")) {
        std::string key = id->AsString();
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

void ParseTransform(const TemplateValue& v, Template::ObjectSpec& entry) {
    for (const std::string& key : v.Keys()) {
        TemplateValue value = *v.Member(key);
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

Template::ComponentSpec ParseComponent(const TemplateValue& v) {
    auto typeName = v.Member("type");
    if (!typeName)
        v.Fail("component without a \"type\"");
    std::string name = typeName->AsString();
    const ComponentType* type = v.source().assets->registry().Find(name);
    if (!type)
        typeName->Fail("unknown component type \"" + name + "\"");
    return {type, type->parseFields(v)};
}

void ParseObject(const TemplateValue& v, int parent, std::vector<Template::ObjectSpec>& objects) {
    int self = static_cast<int>(objects.size());
    objects.emplace_back();
    objects[self].parent = parent;
    std::optional<TemplateValue> children;
    for (const std::string& key : v.Keys()) {
        TemplateValue value = *v.Member(key);
        Template::ObjectSpec& entry = objects[self];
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
            children = value;
        } else {
            value.Fail("unknown object field \"" + key + "\"");
        }
    }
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
        glm::quat rotation(q.w, q.x, q.y, q.z);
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
        Color c{v[0].AsFloat(), v[1].AsFloat(), v[2].AsFloat(), v.size() == 4 ? v[3].AsFloat() : 1.0f};
        return c;
    }
    v.Fail("expected a colour \"#RRGGBB\" or [r, g, b, a]");
}

int ParseRefIndex(const TemplateValue& v) {
    auto id = v.IsObject() ? v.Member("ref") : std::nullopt;
    if (!id || v.Keys().size() != 1)
        v.Fail("expected {\"ref\": \"id\"}");
    std::string key = id->AsString();
    auto it = v.source().ids.find(key);
    if (it == v.source().ids.end())
        id->Fail("no object with id \"" + key + "\" in this template");
    return it->second;
}

std::shared_ptr<Template> Template::LoadFile(const std::filesystem::path& file, const std::string& path,
                                             AssetStore& assets) {
    return Parse(ReadWholeFile(file, path + extension), path + extension, assets);
}

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& name,
                                          AssetStore& assets) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        auto detail = what.find(": ");
        throw AssetError(name + ": " + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) +
                         ": not valid JSON (" +
                         (detail == std::string::npos ? what : what.substr(detail + 2)) + ")");
    }
    TemplateSource source{name, &assets, {}};
    TemplateValue root(&json, source, "");
    auto result = std::make_shared<Template>();
    result->_name = name;

    // A scene file lists its top-level objects; a template file is one object.
    std::vector<TemplateValue> roots;
    if (root.IsObject() && root.Member("objects")) {
        TemplateValue list = *root.Member("objects");
        for (std::size_t i = 0; i < list.size(); ++i)
            roots.push_back(list[i]);
    } else {
        roots.push_back(root);
    }
    int index = 0;
    for (const auto& node : roots)
        CollectIds(node, source, index);
    for (const auto& node : roots)
        ParseObject(node, -1, result->_objects);
    return result;
}
