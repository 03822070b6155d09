#include "platform/assets/Template.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace {
using Json = nlohmann::ordered_json;

// Template files are outside input. These bounds (and the file size cap) sit far above any real level (the
// largest is a few hundred objects in well under a megabyte) and keep a hostile file from costing more than a
// moment and a few tens of megabytes, or from exhausting the stack of a recursive walk.
constexpr int maxNesting = 256;
constexpr std::size_t maxJsonValues = 500000;
constexpr int maxTemplateObjects = 10000;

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

// Builds the document as nlohmann's own reader does, refusing nesting and sizes beyond the bounds above,
// and names the place of any problem: the line and column, and the JSON pointer of the node being read.
class BoundedReader {
public:
    BoundedReader(Json& root, const std::string& text, const std::string& name)
        : _dom(root), _text(text), _name(name) {}

    bool null() { return Value() && _dom.null(); }
    bool boolean(bool v) { return Value() && _dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && _dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && _dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Value() && _dom.number_float(v, s);
    }
    bool string(Json::string_t& v) { return Value() && _dom.string(v); }
    bool binary(Json::binary_t& v) { return Value() && _dom.binary(v); }
    bool start_object(std::size_t n) { return Open(false) && _dom.start_object(n); }
    bool key(Json::string_t& k) {
        _path.back().token = k;
        // Of two equal keys the reader would keep the last without a word; a hand-edited file that
        // names a field twice means one of the two, and which is not for the reader to guess.
        if (!_path.back().keys.insert(k).second)
            Refuse("the key \"" + k + "\" appears twice in this object");
        return _dom.key(k);
    }
    bool end_object() { return Close() && _dom.end_object(); }
    bool start_array(std::size_t n) { return Open(true) && _dom.start_array(n); }
    bool end_array() { return Close() && _dom.end_array(); }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        auto detail = what.find("] ");
        if (detail != std::string::npos)
            what = what.substr(detail + 2);
        if (e.id == 406) {  // a number beyond the range of a double
            Advance();
            Refuse("number " + token + " is too large", position);
        }
        auto colon = what.find(": ");
        Refuse("not valid JSON (" + (colon == std::string::npos ? what : what.substr(colon + 2)) + ")",
               position, false);
    }

private:
    struct Level {
        bool array;
        std::size_t index = 0;
        std::string token;                     // the current member's key in an object
        std::unordered_set<std::string> keys;  // of an object, so far
    };

    // Names the element an enclosing array is reading.
    void Advance() {
        if (!_path.empty() && _path.back().array)
            _path.back().token = std::to_string(_path.back().index);
    }
    // Counts one value and moves an enclosing array on to its next element.
    bool Value() {
        Advance();
        if (++_values > maxJsonValues)
            Refuse("more than " + std::to_string(maxJsonValues) + " values");
        if (!_path.empty() && _path.back().array)
            ++_path.back().index;
        return true;
    }
    bool Open(bool array) {
        Value();
        if (_path.size() >= static_cast<std::size_t>(maxNesting))
            Refuse("nested deeper than " + std::to_string(maxNesting) + " levels");
        _path.push_back(Level{array, 0, {}, {}});
        return true;
    }
    bool Close() {
        _path.pop_back();
        return true;
    }
    std::string Pointer() const {
        std::string pointer;
        for (const Level& level : _path) {
            if (level.token.empty())
                break;
            pointer += "/" + level.token;
        }
        return pointer;
    }
    [[noreturn]] void Refuse(const std::string& what, std::size_t position = 0, bool withPointer = true) {
        std::string at = position > 0 ? LineAndColumn(_text, position - 1) + ": " : "";
        std::string pointer = withPointer ? Pointer() : "";
        // A pointer hundreds of levels deep says no more than its start.
        if (pointer.size() > 120)
            pointer = pointer.substr(0, 120) + "...";
        throw AssetError(_name + ": " + at + (pointer.empty() ? "" : pointer + ": ") + what);
    }

    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    const std::string& _text;
    const std::string& _name;
    std::vector<Level> _path;
    std::size_t _values = 0;
};

void CollectIds(const TemplateValue& node, TemplateSource& source, int& index) {
    if (!node.IsObject())
        node.Fail("expected an object");
    if (index >= maxTemplateObjects)
        node.Fail("more than " + std::to_string(maxTemplateObjects) + " objects in one template");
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

void ParseTransform(const TemplateValue& v, Template::ObjectEntry& entry) {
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

Template::ComponentEntry ParseComponent(const TemplateValue& v) {
    auto typeName = v.Member("type");
    if (!typeName)
        v.Fail("component without a \"type\"");
    std::string name = typeName->AsString();
    const ComponentType* type = v.source().assets->registry().Find(name);
    if (!type)
        typeName->Fail("unknown component type \"" + name + "\"");
    return {type, type->parseFields(v)};
}

// An object whose components need a volume must not be flattened, by its own scale or a parent's.
void CheckScale(const TemplateValue& v, int self, const std::vector<Template::ObjectEntry>& objects) {
    const auto& components = objects[self].components;
    bool needed = std::any_of(components.begin(), components.end(),
                              [](const Template::ComponentEntry& c) { return c.type->needsNonZeroScale; });
    if (!needed)
        return;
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
    for (const std::string& key : v.Keys()) {
        TemplateValue value = *v.Member(key);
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
            children = value;
        } else {
            value.Fail("unknown object field \"" + key + "\"");
        }
    }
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
    return Parse(ReadWholeFile(file, path + extension, Template::maxFileBytes), path + extension, assets);
}

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& name,
                                          AssetStore& assets) {
    if (text.size() > Template::maxFileBytes)
        throw AssetError(name + ": larger than " + std::to_string(Template::maxFileBytes >> 20) +
                         " MB, more than any template needs");
    Json json;
    BoundedReader reader(json, text, name);
    Json::sax_parse(text, &reader);
    TemplateSource source{name, &assets, {}};
    TemplateValue root(&json, source);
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
