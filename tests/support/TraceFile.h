#pragma once

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// One line of a match trace read back from its file: the line as written and its fields in order. A
// trace line is a JSON object whose values are strings, numbers, booleans, lists of strings or lists of
// flat objects of strings and numbers; reading anything else is an error naming the line, so a test also
// checks the trace's form.
struct TraceLine {
    struct Value {
        enum class Kind { String, Number, Bool, List, Records };
        // One object of a list of records: its keys in order, each with its string or its number as written.
        using Record = std::vector<std::pair<std::string, std::string>>;
        Kind kind = Kind::String;
        std::string text;               // a string
        double number = 0.0;            // a number
        bool flag = false;              // a boolean
        std::vector<std::string> list;  // a list of strings
        std::vector<Record> records;    // a list of flat objects
    };

    std::string raw;
    std::vector<std::pair<std::string, Value>> fields;

    // The field called `key`, or null.
    const Value* Find(const std::string& key) const {
        for (const auto& [name, value] : fields) {
            if (name == key)
                return &value;
        }
        return nullptr;
    }
    // The string field called `key`; empty when there is none or it is not a string.
    std::string Text(const std::string& key) const {
        const Value* value = Find(key);
        return value && value->kind == Value::Kind::String ? value->text : "";
    }
    std::string event() const { return Text("event"); }
    double t() const { return Find("t") ? Find("t")->number : -1.0; }
    long frame() const { return Find("frame") ? static_cast<long>(Find("frame")->number) : -1; }
};

// Reads the lines of a trace file; throws std::runtime_error naming the line that does not read.
class TraceReader {
public:
    static std::vector<TraceLine> Read(const std::string& file) {
        std::ifstream in(file);
        if (!in)
            throw std::runtime_error(file + ": cannot be read");
        std::vector<TraceLine> lines;
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            TraceReader reader(text);
            try {
                lines.push_back(reader.Line());
            } catch (const std::runtime_error& e) {
                throw std::runtime_error(file + ":" + std::to_string(number) + ": " + e.what());
            }
        }
        return lines;
    }

private:
    explicit TraceReader(const std::string& text) : _text(text) {}

    TraceLine Line() {
        TraceLine line;
        line.raw = _text;
        Expect('{');
        while (true) {
            std::string key = String();
            Expect(':');
            line.fields.emplace_back(std::move(key), Value());
            if (Peek() == ',') {
                ++_at;
                continue;
            }
            Expect('}');
            break;
        }
        if (_at != _text.size())
            throw std::runtime_error("text after the object");
        return line;
    }

    TraceLine::Value Value() {
        TraceLine::Value value;
        char c = Peek();
        if (c == '"') {
            value.text = String();
        } else if (c == '[') {
            value.kind = TraceLine::Value::Kind::List;
            ++_at;
            if (Peek() == ']') {
                ++_at;
                return value;
            }
            if (Peek() == '{') {
                value.kind = TraceLine::Value::Kind::Records;
                while (true) {
                    value.records.push_back(ReadRecord());
                    if (Peek() == ',') {
                        ++_at;
                        continue;
                    }
                    Expect(']');
                    return value;
                }
            }
            while (true) {
                value.list.push_back(String());
                if (Peek() == ',') {
                    ++_at;
                    continue;
                }
                Expect(']');
                break;
            }
        } else if (_text.compare(_at, 4, "true") == 0 || _text.compare(_at, 5, "false") == 0) {
            value.kind = TraceLine::Value::Kind::Bool;
            value.flag = c == 't';
            _at += value.flag ? 4 : 5;
        } else {
            value.kind = TraceLine::Value::Kind::Number;
            const char* begin = _text.c_str() + _at;
            char* end = nullptr;
            value.number = std::strtod(begin, &end);
            if (end == begin)
                throw std::runtime_error("expected a value at column " + std::to_string(_at + 1));
            _at += static_cast<std::size_t>(end - begin);
        }
        return value;
    }

    // A flat object whose values are strings or numbers, the numbers kept as written.
    TraceLine::Value::Record ReadRecord() {
        TraceLine::Value::Record record;
        Expect('{');
        while (true) {
            std::string key = String();
            Expect(':');
            if (Peek() == '"') {
                record.emplace_back(std::move(key), String());
            } else {
                const char* begin = _text.c_str() + _at;
                char* end = nullptr;
                std::strtod(begin, &end);
                if (end == begin)
                    throw std::runtime_error("expected a string or a number at column " +
                                             std::to_string(_at + 1));
                record.emplace_back(std::move(key),
                                    std::string(begin, static_cast<std::size_t>(end - begin)));
                _at += static_cast<std::size_t>(end - begin);
            }
            if (Peek() == ',') {
                ++_at;
                continue;
            }
            Expect('}');
            return record;
        }
    }

    std::string String() {
        Expect('"');
        std::string text;
        while (Peek() != '"') {
            char c = _text[_at++];
            if (c == '\\') {
                char escaped = Peek();
                ++_at;
                switch (escaped) {
                    case '"':
                        text += '"';
                        break;
                    case '\\':
                        text += '\\';
                        break;
                    case 'n':
                        text += '\n';
                        break;
                    case 't':
                        text += '\t';
                        break;
                    default:
                        throw std::runtime_error("unexpected escape at column " + std::to_string(_at));
                }
            } else {
                text += c;
            }
        }
        ++_at;
        return text;
    }

    char Peek() const {
        if (_at >= _text.size())
            throw std::runtime_error("the line ends early");
        return _text[_at];
    }

    void Expect(char c) {
        if (Peek() != c)
            throw std::runtime_error(std::string("expected '") + c + "' at column " +
                                     std::to_string(_at + 1));
        ++_at;
    }

    const std::string& _text;
    std::size_t _at = 0;
};
