/*
 * Reads single nodes of a parsed JSON document with strict kind and range checks, and names the
 * failing node in the error. A node is a light view: a pointer into the document, a pointer to the
 * TemplateSource and a shared chain of steps back to the root. Both the document and the source
 * must outlive it. Child extends the chain on each move down, and Fail spells it out through Where
 * and pointer.
 */
#include "platform/assets/TemplateValue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.h"

namespace {
// The header holds nodes as void pointers to stay free of the JSON library. The cast is valid only
// if the root was made from an ordered_json, as Template::Parse does.
const nlohmann::ordered_json& J(const void* p) {
    return *static_cast<const nlohmann::ordered_json*>(p);
}

// JSON pointers use "/" as separator and "~" as escape sign, so the key "a/b~c" becomes "a~1b~0c".
std::string EscapePointerToken(std::string_view token) {
    std::string escaped;
    for (char c : token) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return escaped;
}
}  // namespace

bool TemplateValue::IsNull() const {
    return J(_json).is_null();
}
bool TemplateValue::IsNumber() const {
    return J(_json).is_number();
}
bool TemplateValue::IsString() const {
    return J(_json).is_string();
}
bool TemplateValue::IsBool() const {
    return J(_json).is_boolean();
}
bool TemplateValue::IsArray() const {
    return J(_json).is_array();
}
bool TemplateValue::IsObject() const {
    return J(_json).is_object();
}

double TemplateValue::AsDouble() const {
    if (!IsNumber())
        Fail("expected a number");
    double value = J(_json).get<double>();
    if (!std::isfinite(value))
        Fail("expected a finite number");
    return value;
}

float TemplateValue::AsFloat() const {
    double value = AsDouble();
    // Checked before the cast, because converting a double beyond float's range is undefined. 1e39
    // stops here.
    if (std::abs(value) > std::numeric_limits<float>::max())
        Fail("number out of range: a float holds at most 3.4e38");
    return static_cast<float>(value);
}

int TemplateValue::AsInt() const {
    const auto& j = J(_json);
    // A number written as 2.0 is stored as floating point and refused, even though its value is
    // whole.
    if (!j.is_number_integer())
        Fail("expected an integer");
    auto value = j.get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Fail("integer out of range");
    return static_cast<int>(value);
}

bool TemplateValue::AsBool() const {
    if (!IsBool())
        Fail("expected true or false");
    return J(_json).get<bool>();
}

std::string TemplateValue::AsString() const {
    if (!IsString())
        Fail("expected a string");
    return J(_json).get<std::string>();
}

std::size_t TemplateValue::size() const {
    // The library also gives a size for objects and scalars, so without this test a loop over
    // "children" would accept an object.
    if (!IsArray())
        Fail("expected an array");
    return J(_json).size();
}

TemplateValue TemplateValue::operator[](std::size_t index) const {
    // size() has already refused a node that is not an array.
    if (index >= size())
        Fail("index out of range");
    return Child(&J(_json)[index], std::to_string(index));
}

std::optional<TemplateValue> TemplateValue::Member(std::string_view key) const {
    if (!IsObject())
        Fail("expected an object");
    const auto& j = J(_json);
    auto it = j.find(key);
    // A missing key gives empty, while a key set to null gives a node whose IsNull is true.
    if (it == j.end())
        return std::nullopt;
    return Child(&*it, EscapePointerToken(key));
}

std::vector<std::string> TemplateValue::Keys() const {
    if (!IsObject())
        Fail("expected an object");
    std::vector<std::string> keys;
    for (const auto& item : J(_json).items())
        keys.push_back(item.key());
    return keys;
}

std::vector<std::pair<std::string, TemplateValue>> TemplateValue::Members() const {
    if (!IsObject())
        Fail("expected an object");
    std::vector<std::pair<std::string, TemplateValue>> members;
    // `value` refers to the element inside the document, so its address stays good after the loop.
    for (const auto& [key, value] : J(_json).items())
        members.emplace_back(key, Child(&value, EscapePointerToken(key)));
    return members;
}

TemplateValue TemplateValue::Child(const void* json, std::string token) const {
    // The new step shares its parent's chain, which keeps the path alive after a temporary parent
    // node is gone.
    return TemplateValue(json, *_source, std::make_shared<const Step>(Step{_step, std::move(token)}));
}

std::string TemplateValue::pointer() const {
    std::vector<const std::string*> tokens;
    // Steps link from leaf to root, so the tokens are gathered backwards and joined in reverse,
    // giving for example "/children/0/name". The root gives an empty string.
    for (const Step* step = _step.get(); step; step = step->parent.get())
        tokens.push_back(&step->token);
    std::string text;
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
        text += "/" + **it;
    return text;
}

std::string TemplateValue::Where() const {
    std::string at = pointer();
    // An empty pointer is shown as "/", so that a message about the root still names a place.
    return _source->file + ": " + (at.empty() ? "/" : at);
}

void TemplateValue::Fail(std::string_view what) const {
    throw AssetError(Where() + ": " + std::string(what));
}
