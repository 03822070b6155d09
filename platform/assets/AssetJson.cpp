#include "platform/assets/AssetJson.h"

#include <unordered_set>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetStore.h"

namespace {
using Json = AssetJson;

// Asset files are outside input. These bounds sit far above any real asset (the largest level is a few
// hundred objects in well under a megabyte) and keep a hostile file from costing more than a moment and a
// few tens of megabytes, or from exhausting the stack of a recursive walk.
constexpr int maxNesting = 256;
constexpr std::size_t maxJsonValues = 500000;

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

// Builds the document as nlohmann's own reader would, but appends each member of an object without
// looking for an equal key first: in an object that keeps file order that look is a walk over every
// earlier member, which made an object of many keys cost the square of their number. Keys are unique
// already, the reader below refuses a repeated one.
class AppendingBuilder {
public:
    explicit AppendingBuilder(Json& root) : _root(root) {}

    void Value(Json&& value) { Place(std::move(value)); }
    void Open(Json&& container) { _open.push_back(Place(std::move(container))); }
    void Key(const std::string& key) {
        auto& members = static_cast<Json::object_t::Container&>(_open.back()->get_ref<Json::object_t&>());
        members.emplace_back(key, nullptr);
        _member = &members.back().second;
    }
    void Close() { _open.pop_back(); }

private:
    Json* Place(Json&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        if (Json& parent = *_open.back(); parent.is_array()) {
            auto& elements = parent.get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *_member = std::move(value);
        return _member;
    }

    Json& _root;
    std::vector<Json*> _open;  // the arrays and objects being filled, innermost last
    Json* _member = nullptr;   // the value slot of the object member being read
};

// Builds the document, refusing nesting and sizes beyond the bounds above,
// and names the place of any problem: the line and column, and the JSON pointer of the node being read.
class BoundedReader {
public:
    BoundedReader(Json& root, const std::string& text, const std::string& name)
        : _dom(root), _text(text), _name(name) {}

    bool null() { return Value() && Put(Json(nullptr)); }
    bool boolean(bool v) { return Value() && Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Value() && Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && Put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Value() && Put(Json(v)); }
    bool string(Json::string_t& v) { return Value() && Put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Value() && Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        Open(false);
        _dom.Open(Json::object());
        return true;
    }
    bool key(Json::string_t& k) {
        _path.back().token = k;
        // Of two equal keys the reader would keep the last without a word; a hand-edited file that
        // names a field twice means one of the two, and which is not for the reader to guess.
        if (!_path.back().keys.insert(k).second)
            Refuse("the key \"" + k + "\" appears twice in this object");
        _dom.Key(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) {
        Open(true);
        _dom.Open(Json::array());
        return true;
    }
    bool end_array() { return Close(); }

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
        _dom.Close();
        return true;
    }
    bool Put(Json&& value) {
        _dom.Value(std::move(value));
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

    AppendingBuilder _dom;
    const std::string& _text;
    const std::string& _name;
    std::vector<Level> _path;
    std::size_t _values = 0;
};
}  // namespace

AssetJson ParseAssetJson(const std::string& text, const std::string& name) {
    Json json;
    BoundedReader reader(json, text, name);
    Json::sax_parse(text, &reader);
    return json;
}

AssetJson ReadAssetJsonObject(const std::filesystem::path& file, const std::string& name) {
    Json json = ParseAssetJson(ReadWholeFile(file, name, maxAssetJsonBytes), name);
    if (!json.is_object())
        throw AssetError(name + ": not a JSON object");
    return json;
}
