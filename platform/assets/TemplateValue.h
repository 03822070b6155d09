#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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
// the wrong kind throws AssetError "file: /pointer: expected ...". The pointer is kept as a chain of steps
// from the root and spelled out only for a message, so walking a deep tree costs nothing per level.
class TemplateValue {
public:
    // The root node of a file.
    TemplateValue(const void* json, const TemplateSource& source) : _json(json), _source(&source) {}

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
    // The members of an object with their keys, in file order; a walk over every member that looks each
    // one up by key would cost the square of their number.
    std::vector<std::pair<std::string, TemplateValue>> Members() const;

    [[noreturn]] void Fail(std::string_view what) const;
    const TemplateSource& source() const { return *_source; }
    std::string pointer() const;
    // "file: /pointer", the prefix of every message about this node.
    std::string Where() const;

private:
    struct Step {
        std::shared_ptr<const Step> parent;
        std::string token;  // already escaped
    };
    TemplateValue(const void* json, const TemplateSource& source, std::shared_ptr<const Step> step)
        : _json(json), _source(&source), _step(std::move(step)) {}
    TemplateValue Child(const void* json, std::string token) const;

    const void* _json;
    const TemplateSource* _source;
    std::shared_ptr<const Step> _step;  // empty at the root
};
