#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class AssetStore;

// What a template file is being read against: its name for messages, the store for assets it names, and
// the local ids of its objects.
struct TemplateSource {
    std::string file;
    AssetStore* assets = nullptr;
    std::unordered_map<std::string, int> ids;  // id -> object index in pre-order
};

// One node of a template file, with the JSON pointer that names it in error messages. Reading a node as
// the wrong kind throws AssetError "file: /pointer: expected ...".
class TemplateValue {
public:
    TemplateValue(const void* json, const TemplateSource& source, std::string pointer)
        : _json(json), _source(&source), _pointer(std::move(pointer)) {}

    bool IsNull() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsBool() const;
    bool IsArray() const;
    bool IsObject() const;

    float AsFloat() const;
    double AsDouble() const;
    int AsInt() const;
    bool AsBool() const;
    std::string AsString() const;

    std::size_t size() const;  // of an array; throws for anything else
    TemplateValue operator[](std::size_t index) const;
    std::optional<TemplateValue> Member(std::string_view key) const;  // of an object
    std::vector<std::string> Keys() const;                            // of an object, in file order

    [[noreturn]] void Fail(std::string_view what) const;
    const TemplateSource& source() const { return *_source; }
    const std::string& pointer() const { return _pointer; }
    // "file: /pointer", the prefix of every message about this node.
    std::string Where() const;

private:
    const void* _json;
    const TemplateSource* _source;
    std::string _pointer;
};
