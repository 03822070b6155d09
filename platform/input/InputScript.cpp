#include "platform/input/InputScript.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/input/ScriptedInput.h"

namespace {
constexpr const char* keyNames[] = {"H", "G", "Escape", "F11"};

double Number(const nlohmann::json& line, const char* key,
              const std::function<void(const std::string&)>& fail) {
    auto it = line.find(key);
    if (it == line.end() || !it->is_number())
        fail(std::string("\"") + key + "\" must be a number");
    double value = it->get<double>();
    if (!std::isfinite(value))
        fail(std::string("\"") + key + "\" must be finite");
    return value;
}
}  // namespace

void InputScript::Load(const std::filesystem::path& file, float pixelScale, ScriptedInput& input) {
    std::ifstream in(file);
    if (!in)
        throw Error(file.string() + ": cannot be read");
    std::string text;
    int lineNumber = 0;
    double lastTime = 0.0;
    while (std::getline(in, text)) {
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            throw Error(file.string() + ":" + std::to_string(lineNumber) + ": " + what);
        };
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object())
            fail("not a JSON object");
        double time = Number(line, "t", fail);
        if (time < 0.0)
            fail("\"t\" must not be negative");
        if (time < lastTime)
            fail("events must be in time order");
        lastTime = time;
        if (line.contains("key")) {
            const auto& key = line["key"];
            int found = -1;
            for (int i = 0; i < keyCount; ++i) {
                if (key.is_string() && key.get<std::string>() == keyNames[i])
                    found = i;
            }
            if (found < 0)
                fail("unknown key (expected H, G, Escape or F11)");
            input.At(time, InputEvent::KeyDown(static_cast<Key>(found)));
            continue;
        }
        if (!line.contains("pointer") || !line["pointer"].is_string())
            fail("needs \"pointer\" or \"key\"");
        std::string kind = line["pointer"].get<std::string>();
        if (kind == "up" && !line.contains("x")) {
            input.At(time, InputEvent{InputEvent::Kind::PointerUp, glm::vec2(0.0f), Key::H, false});
            continue;
        }
        glm::vec2 at(Number(line, "x", fail), Number(line, "y", fail));
        at *= pixelScale;
        if (kind == "down")
            input.At(time, InputEvent::PointerDown(at));
        else if (kind == "move")
            input.At(time, InputEvent::PointerMove(at));
        else if (kind == "up")
            input.At(time, InputEvent::PointerUp(at));
        else
            fail("\"pointer\" must be down, move or up");
    }
}

void InputScript::WriteLine(std::ostream& out, double time, const InputEvent& event, float pixelScale) {
    char line[128];
    // Cut, not rounded, to the four decimals written: a time rounded up would lie after the frame that
    // recorded the event, and a replay would deliver it one frame late.
    time = std::floor(time * 10000.0 + 1e-7) / 10000.0;
    glm::vec2 at = event.position / pixelScale;
    switch (event.kind) {
        case InputEvent::Kind::KeyDown:
            std::snprintf(line, sizeof line, "{\"t\":%.4f,\"key\":\"%s\"}\n", time,
                          keyNames[static_cast<int>(event.key)]);
            break;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp: {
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
