/*
 * Translates browser input into the game's input events. Mouse and touch handlers share one
 * primary pointer: whichever goes down first holds it, and the other cannot press until it is
 * released. Positions pass through CanvasToScreen, and keys are looked up by name in a table.
 * Gamepads are polled instead, each reading being compared with the state kept from the previous
 * one so that just the differences are pushed.
 */
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/ui/Display.h"

namespace {
// The game's keys by the browser's key names; letters come in either case, as Shift or Caps Lock leave them.
std::optional<::Key> KeyOf(std::string_view name) {
    struct Named {
        std::string_view name;
        ::Key key;
    };
    static constexpr Named keys[] = {
        {"h", ::Key::H},
        {"g", ::Key::G},
        {"Escape", ::Key::Escape},
        {"F11", ::Key::F11},
        {"ArrowUp", ::Key::Up},
        {"ArrowDown", ::Key::Down},
        {"ArrowLeft", ::Key::Left},
        {"ArrowRight", ::Key::Right},
        {"w", ::Key::W},
        {"a", ::Key::A},
        {"s", ::Key::S},
        {"d", ::Key::D},
        {"Enter", ::Key::Enter},
        {" ", ::Key::Space},
        {"o", ::Key::O},
        {"l", ::Key::L},
    };
    // Only one-character names are lowered, so "W" finds "w" while "Escape" and "ArrowUp" keep the
    // capitals the table has.
    std::string lower(name);
    if (lower.size() == 1)
        lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    for (const Named& k : keys)
        if (k.name == lower)
            return k.key;
    return std::nullopt;
}

// The standard gamepad layout's d-pad, A, start, Y and B buttons, in the order of WebInput's Pad::buttons.
constexpr int padButtonIndex[] = {12, 13, 14, 15, 0, 9, 3, 1};
// Runs parallel to padButtonIndex and Pad::buttons, so the three must change together: slot 5
// reads the browser's button 9 and is pushed as PadStart.
constexpr ::Key padButtons[] = {::Key::PadUp, ::Key::PadDown,  ::Key::PadLeft, ::Key::PadRight,
                                ::Key::PadA,  ::Key::PadStart, ::Key::PadY,    ::Key::PadB};
// Sticks never rest perfectly still; smaller changes than this are not news.
constexpr float stickStep = 0.01f;
}  // namespace

// Turns the point into fractions of the canvas, which Display then maps: x 100 on a canvas 400
// wide becomes 0.25. A size of zero or less counts as 1, which avoids dividing by zero.
glm::vec2 WebInput::CanvasToScreen(glm::vec2 point, glm::vec2 canvasSize, const Display& display) {
    float w = canvasSize.x > 0.0f ? canvasSize.x : 1.0f;
    float h = canvasSize.y > 0.0f ? canvasSize.y : 1.0f;
    // through the column where the game keeps one, as the desktop window maps its own pointer
    return display.DeviceToScreen({point.x / w, point.y / h});
}

void WebInput::Mouse(int eventType, const EmscriptenMouseEvent& event, Input& input, const Display& display,
                     glm::vec2 canvasSize) {
    glm::vec2 at = CanvasToScreen({static_cast<float>(event.targetX), static_cast<float>(event.targetY)},
                                  canvasSize, display);
    // While a finger is the pointer, mouse events are dropped, so they cannot move it or press a
    // second time.
    if (_fingerDown)
        return;
    // The flag pairs presses with releases: a button-up whose press was not taken, or was
    // forgotten by Release, pushes nothing.
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN && event.button == 0 && !_mouseDown) {
        _mouseDown = true;
        input.Push(InputEvent::PointerDown(at));
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP && event.button == 0 && _mouseDown) {
        _mouseDown = false;
        input.Push(InputEvent::PointerUp(at));
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input.Push(InputEvent::PointerMove(at));
    }
}

void WebInput::Touch(int eventType, const EmscriptenTouchEvent& event, Input& input, const Display& display,
                     glm::vec2 canvasSize) {
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        // The event also lists touches that did not change; acting on those would move or lift the
        // pointer for another finger's event.
        if (!touch.isChanged)
            continue;
        glm::vec2 at = CanvasToScreen({static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)},
                                      canvasSize, display);
        // The first finger is remembered by its identifier. If two land in one event, the second
        // falls through to the next branch and is skipped.
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART && !_fingerDown && !_mouseDown) {
            _fingerDown = true;
            _finger = touch.identifier;
            input.Push(InputEvent::PointerDown(at));
        } else if (!_fingerDown || touch.identifier != _finger) {
            continue;
        } else if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            // A cancelled touch ends like a lifted one; otherwise the pointer would stay down and
            // block later presses.
            input.Push(InputEvent::PointerMove(at));
        } else if (eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            _fingerDown = false;
            input.Push(InputEvent::PointerUp(at));
        }
    }
}

// An auto-repeated press pushes nothing but still returns true, since the key is one the game
// knows.
bool WebInput::Key(int eventType, const EmscriptenKeyboardEvent& event, Input& input) {
    auto key = KeyOf(event.key);
    if (!key)
        return false;
    if (eventType == EMSCRIPTEN_EVENT_KEYUP)
        input.Push(InputEvent::KeyUp(*key));
    else if (!event.repeat)
        input.Push(InputEvent::KeyDown(*key));
    return true;
}

// Builds the new state in `now`, pushes how it differs from `_pads`, then stores it. The sample
// call has to come first, because the status calls read the snapshot it takes.
void WebInput::PollGamepads(Input& input) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    std::map<long, Pad> now;
    for (int i = 0, count = emscripten_get_num_gamepads(); i < count; ++i) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected)
            continue;
        Pad& pad = now[state.index];
        if (state.numAxes >= 2)
            pad.stick = {static_cast<float>(state.axis[0]), -static_cast<float>(state.axis[1])};  // down is +
        // Other mappings give button numbers no fixed meaning, so such pads deliver their stick
        // alone.
        if (std::string_view(state.mapping) == "standard")
            for (std::size_t b = 0; b < pad.buttons.size(); ++b)
                pad.buttons[b] =
                    padButtonIndex[b] < state.numButtons && state.digitalButton[padButtonIndex[b]];
    }
    // A pad that went away lets go of what it held, as one whose stick and buttons came back to rest.
    for (const auto& [index, before] : _pads)
        now.try_emplace(index);
    // A pad with no earlier entry is compared with one at rest, so a button already held when it
    // appears is pushed as a press.
    for (auto& [index, pad] : now) {
        const Pad before = _pads.count(index) ? _pads[index] : Pad{};
        // A push needs one axis to change by more than stickStep since the last push: from 0.50, a
        // reading of 0.505 is held back and 0.512 goes out. An exact return to the centre is
        // pushed however small the change, as from 0.009 to 0, so the stick does not stay slightly
        // tilted.
        if (glm::any(glm::greaterThan(glm::abs(pad.stick - before.stick), glm::vec2(stickStep))) ||
            (pad.stick == glm::vec2(0.0f) && before.stick != glm::vec2(0.0f)))
            input.Push(InputEvent::Stick(pad.stick));
        else
            pad.stick = before.stick;  // keep the value last pushed, so slow drifts still add up to a push
        for (std::size_t b = 0; b < pad.buttons.size(); ++b)
            if (pad.buttons[b] != before.buttons[b])
                input.Push(pad.buttons[b] ? InputEvent::KeyDown(padButtons[b])
                                          : InputEvent::KeyUp(padButtons[b]));
    }
    // Pads at rest need no entry, as a missing one is compared as resting anyway. This also
    // removes disconnected pads once their releases have been pushed.
    std::erase_if(now, [](const auto& entry) {
        return entry.second.stick == glm::vec2(0.0f) &&
               std::none_of(entry.second.buttons.begin(), entry.second.buttons.end(),
                            [](bool b) { return b; });
    });
    _pads = std::move(now);
}
