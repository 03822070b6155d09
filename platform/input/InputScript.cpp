/*
 * Turns lines of JSON into timed input events and writes events back as such lines, so that a
 * recording can be played again. Load takes raw lines from ReadLine, parses each, has ReadEvent
 * check and convert it, and schedules the result in the ScriptedInput. WriteLine and WriteEnd go
 * the other way, and AsReplayed chains writer and reader. The reading helpers report through a
 * `fail` callback that must throw, because the code after a call relies on the value being good.
 * Reading multiplies positions by pixelScale and writing divides by it, so a round trip needs the
 * same scale on both sides.
 */
#include "platform/input/InputScript.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/input/ScriptedInput.h"

namespace {
// A script line is a few dozen bytes and an hour of recorded play a few megabytes; anything far beyond
// is not a script, and reading it whole (an endless device, a huge file) would only fill the memory.
constexpr std::size_t maxLineBytes = 4096;
// 64 shifted left by 20 bits is 67108864 bytes; the messages shift it back by 20 to print 64.
constexpr std::uintmax_t maxScriptBytes = std::uintmax_t(64) << 20;

double Number(const nlohmann::json& line, const char* key,
              const std::function<void(const std::string&)>& fail) {
    // An absent key leaves `it` at the end, where it must not be dereferenced; only the throw from
    // `fail` keeps the read below from doing so.
    auto it = line.find(key);
    if (it == line.end() || !it->is_number())
        fail(std::string("\"") + key + "\" must be a number");
    double value = it->get<double>();
    if (!std::isfinite(value))
        fail(std::string("\"") + key + "\" must be finite");
    return value;
}

// A pointer coordinate, which the game keeps as a float.
float Coordinate(const nlohmann::json& line, const char* key,
                 const std::function<void(const std::string&)>& fail) {
    double value = Number(line, key, fail);
    // Tested while still a double: 1e39 is finite here but beyond a float's range of about 3.4e38,
    // so it must not reach the cast.
    if (std::abs(value) > std::numeric_limits<float>::max())
        fail(std::string("\"") + key + "\" is too large");
    return static_cast<float>(value);
}

// Reads one line into `text` without its line feed; false at the end of the input. A line longer than
// maxLineBytes stops the read there, and `tooLong` says so.
bool ReadLine(std::istream& in, std::string& text, bool& tooLong) {
    text.clear();
    tooLong = false;
    // Reading from the buffer directly leaves the stream's own state flags alone, so the end of
    // the input shows only in the return value.
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        int c = buffer->sbumpc();
        // A last line without a line feed still counts as a line; only an end with nothing before
        // it stops the caller's loop.
        if (c == std::char_traits<char>::eof())
            return !text.empty();
        if (c == '\n')
            return true;
        // Tested before appending, so a line of exactly 4096 bytes passes and the 4097th byte
        // trips it. The rest of the line stays unread, so the caller must not go on to read
        // another.
        if (text.size() == maxLineBytes) {
            tooLong = true;
            return true;
        }
        text += static_cast<char>(c);
    }
}
}  // namespace

namespace {
// One script line read: an event at its time, or the end of a recording.
struct ScriptLine {
    double time = 0.0;
    std::optional<InputEvent> event;  // none: the end line
};

// The first of "end", "let_go", "key", "stick" and "pointer" found, in that order, decides the
// form, and fields that form does not use are ignored. Each lookup with [] follows a contains
// test, because `line` is const and cannot gain an absent key.
ScriptLine ReadEvent(const nlohmann::json& line, float pixelScale,
                     const std::function<void(const std::string&)>& fail) {
    double time = Number(line, "t", fail);
    if (time < 0.0)
        fail("\"t\" must not be negative");
    if (line.contains("end")) {
        if (line["end"] != true)
            fail("\"end\" must be true");
        return {time, std::nullopt};
    }
    if (line.contains("let_go")) {
        if (line["let_go"] != true)
            fail("\"let_go\" must be true");
        return {time, InputEvent::LetGo()};
    }
    if (line.contains("key")) {
        const auto& key = line["key"];
        // A value that is not a string takes the same path as an unknown name, since
        // get<std::string> would throw the JSON library's own error instead of one naming the
        // line.
        std::optional<Key> found = key.is_string() ? KeyNamed(key.get<std::string>()) : std::nullopt;
        if (!found)
            fail(
                "unknown key (expected H, G, Escape, F11, Up, Down, Left, Right, W, A, S, D, Enter, "
                "Space, PadUp, PadDown, PadLeft, PadRight, PadA, O, PadStart, L, PadY or PadB)");
        // A key line without "action" is a press, which is also how WriteLine writes one.
        std::string action = "down";
        if (line.contains("action")) {
            if (!line["action"].is_string())
                fail("\"action\" must be down or up");
            action = line["action"].get<std::string>();
        }
        if (action != "down" && action != "up")
            fail("\"action\" must be down or up");
        return {time, action == "down" ? InputEvent::KeyDown(*found) : InputEvent::KeyUp(*found)};
    }
    if (line.contains("stick")) {
        const auto& stick = line["stick"];
        bool valid = stick.is_array() && stick.size() == 2 && stick[0].is_number() && stick[1].is_number();
        glm::vec2 at = valid ? glm::vec2(stick[0].get<double>(), stick[1].get<double>()) : glm::vec2(0.0f);
        // The range is tested on the floats, after narrowing, so 1.00000001 rounds to 1 and passes
        // while 1.01 is refused.
        if (!valid || !std::isfinite(at.x) || !std::isfinite(at.y) || std::abs(at.x) > 1.0f ||
            std::abs(at.y) > 1.0f)
            fail("\"stick\" must be [x, y] with numbers from -1 to 1");
        return {time, InputEvent::Stick(at)};
    }
    if (!line.contains("pointer") || !line["pointer"].is_string())
        fail("needs \"pointer\" or \"key\" (or \"stick\")");
    std::string kind = line["pointer"].get<std::string>();
    // Only "x" decides whether a release has a position: with "x" but no "y" the line fails below,
    // and a "y" alone is ignored.
    if (kind == "up" && !line.contains("x"))
        return {time, InputEvent{InputEvent::Kind::PointerUp, glm::vec2(0.0f), Key::H, false}};
    glm::vec2 at(Coordinate(line, "x", fail), Coordinate(line, "y", fail));
    at *= pixelScale;
    // Each coordinate fitted a float before scaling, but the product may not: 3e38 times a scale
    // of 2 overflows to infinity.
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        fail("the position is too large");
    if (kind == "down")
        return {time, InputEvent::PointerDown(at)};
    if (kind == "move")
        return {time, InputEvent::PointerMove(at)};
    if (kind != "up")
        fail("\"pointer\" must be down, move or up");
    return {time, InputEvent::PointerUp(at)};
}

// The time cut, not rounded, to the four decimals written: a time rounded up would lie after the frame
// that recorded the event, and a replay would deliver it one frame late.
double CutTime(double time) {
    // 1.23456 becomes 12345.6, is floored to 12345 and gives 1.2345. The added 1e-7 is for a time
    // already at four decimals whose product lands a hair under the whole number; without it the
    // floor would take off a full 0.0001.
    return std::floor(time * 10000.0 + 1e-7) / 10000.0;
}
}  // namespace

// Events are scheduled as their lines are read, so when a later line throws, the earlier ones are
// already in `input`.
std::optional<double> InputScript::Load(const std::filesystem::path& file, float pixelScale,
                                        ScriptedInput& input) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw Error(file.string() + ": is a folder, not an input script");
    // Only a regular file has its size checked up front; for anything else, such as a pipe, the
    // running count in the loop enforces the same limit.
    if (std::filesystem::is_regular_file(file, error) &&
        std::filesystem::file_size(file, error) > maxScriptBytes)
        throw Error(file.string() + ": larger than " + std::to_string(maxScriptBytes >> 20) +
                    " MB, more than any script needs");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error(file.string() + ": cannot be read");
    std::string text;
    int lineNumber = 0;
    std::uintmax_t bytesRead = 0;
    double lastTime = 0.0;
    std::optional<double> end;
    bool tooLong = false;
    while (ReadLine(in, text, tooLong)) {
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            throw Error(file.string() + ":" + std::to_string(lineNumber) + ": " + what);
        };
        if (tooLong)
            fail("longer than " + std::to_string(maxLineBytes) + " bytes");
        // The extra 1 stands for the line feed. Counting before blank lines are skipped means that
        // even an endless run of empty lines reaches the limit.
        bytesRead += text.size() + 1;
        if (bytesRead > maxScriptBytes)
            fail("the script is longer than " + std::to_string(maxScriptBytes >> 20) + " MB");
        // The JSON parser takes a NUL as the end of its input, so anything after it on the line
        // would go unnoticed.
        if (text.find('\0') != std::string::npos)
            fail("holds a NUL byte");
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // With exceptions off, a syntax error comes back as a discarded value, so it can be
        // reported with the file and line like the other faults.
        nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object())
            fail("not a JSON object");
        // A replay's first line says where the match starts from; whoever starts the run reads it
        // (ReplayHeader), so the events begin on the next line.
        if (line.contains("replay")) {
            if (lineNumber != 1)
                fail("a replay's \"replay\" line must be the first line");
            continue;
        }
        if (end)
            fail("nothing may follow the \"end\" line");
        ScriptLine read = ReadEvent(line, pixelScale, fail);
        // Equal times are allowed: 1.0 after 1.0 passes, 0.9 after 1.0 fails. The end line is held
        // to the same order.
        if (read.time < lastTime)
            fail("events must be in time order");
        lastTime = read.time;
        if (read.event)
            input.At(read.time, *read.event);
        else
            end = read.time;
    }
    return end;
}

// Writes the event and reads it back at the same scale. At a scale of 1, an x of 100.456 is
// written as 100.46 and returns as that. The time of 0 is a filler that is dropped. WriteLine does
// not produce an end line, so the optional holds an event.
InputEvent InputScript::AsReplayed(const InputEvent& event, float pixelScale) {
    std::ostringstream written;
    WriteLine(written, 0.0, event, pixelScale);
    nlohmann::json line = nlohmann::json::parse(written.str());
    auto fail = [&](const std::string& what) { throw std::logic_error(written.str() + ": " + what); };
    return *ReadEvent(line, pixelScale, fail).event;
}

void InputScript::WriteEnd(std::ostream& out, double time) {
    char line[64];
    // Cut exactly as event times are, so the end cannot fall before an event recorded at or before
    // it, which Load would refuse.
    std::snprintf(line, sizeof line, "{\"t\":%.4f,\"end\":true}\n", CutTime(time));
    out << line;
}

void InputScript::WriteLine(std::ostream& out, double time, const InputEvent& event, float pixelScale) {
    char line[128];
    time = CutTime(time);
    // Used by the pointer cases alone; a stick's position is a share from -1 to 1, not pixels, and
    // is written unscaled.
    glm::vec2 at = event.position / pixelScale;
    switch (event.kind) {
        case InputEvent::Kind::KeyDown:
            std::snprintf(line, sizeof line, "{\"t\":%.4f,\"key\":\"%s\"}\n", time, KeyName(event.key));
            break;
        case InputEvent::Kind::KeyUp:
            std::snprintf(line, sizeof line, "{\"t\":%.4f,\"key\":\"%s\",\"action\":\"up\"}\n", time,
                          KeyName(event.key));
            break;
        case InputEvent::Kind::LetGo:
            std::snprintf(line, sizeof line, "{\"t\":%.4f,\"let_go\":true}\n", time);
            break;
        case InputEvent::Kind::Stick:
            std::snprintf(line, sizeof line, "{\"t\":%.4f,\"stick\":[%.4f,%.4f]}\n", time, event.position.x,
                          event.position.y);
            break;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp: {
            // Tested before the kind, so a pointer event without a position is written as a bare
            // "up", the form ReadEvent turns back into a release in place.
            if (!event.hasPosition) {
                std::snprintf(line, sizeof line, "{\"t\":%.4f,\"pointer\":\"up\"}\n", time);
                break;
            }
            const char* kind = event.kind == InputEvent::Kind::PointerDown   ? "down"
                               : event.kind == InputEvent::Kind::PointerMove ? "move"
                                                                             : "up";
            std::snprintf(line, sizeof line, "{\"t\":%.4f,\"pointer\":\"%s\",\"x\":%.2f,\"y\":%.2f}\n", time,
                          kind, at.x, at.y);
            break;
        }
    }
    out << line;
}
