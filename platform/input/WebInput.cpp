/*
 * Turns the browser's mouse, touch and key events into events pushed to the Input. Mouse and Touch
 * share the held flags so that only one of them drives the pointer at a time: a held finger
 * silences the mouse, and a held mouse button keeps a new finger from taking over. Both map their
 * positions through CanvasToScreen.
 */
#include "platform/input/WebInput.h"

#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/ui/Display.h"

namespace {
std::optional<::Key> KeyOf(std::string_view name) {
    // The browser reports the character typed, so Shift or Caps Lock gives the capital letter for
    // the same key.
    if (name == "h" || name == "H")
        return ::Key::H;
    if (name == "g" || name == "G")
        return ::Key::G;
    if (name == "Escape")
        return ::Key::Escape;
    if (name == "F11")
        return ::Key::F11;
    return std::nullopt;
}
}  // namespace

// On an 800 by 600 canvas and a 1600 by 1200 display, the point (200, 150) becomes (400, 900). An
// empty canvas counts as 1 pixel wide or high to avoid dividing by zero.
glm::vec2 WebInput::CanvasToScreen(glm::vec2 point, glm::vec2 canvasSize, const Display& display) {
    float w = canvasSize.x > 0.0f ? canvasSize.x : 1.0f;
    float h = canvasSize.y > 0.0f ? canvasSize.y : 1.0f;
    return {point.x / w * static_cast<float>(display.width()),
            (1.0f - point.y / h) * static_cast<float>(display.height())};
}

void WebInput::Mouse(int eventType, const EmscriptenMouseEvent& event, Input& input, const Display& display,
                     glm::vec2 canvasSize) {
    glm::vec2 at = CanvasToScreen({static_cast<float>(event.targetX), static_cast<float>(event.targetY)},
                                  canvasSize, display);
    if (_fingerDown)
        return;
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
        // The list also holds touches that did not cause this event; they are skipped.
        if (!touch.isChanged)
            continue;
        glm::vec2 at = CanvasToScreen({static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)},
                                      canvasSize, display);
        // A finger is adopted only as it lands, so one that landed while the mouse was held stays
        // ignored until it touches anew.
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART && !_fingerDown && !_mouseDown) {
            _fingerDown = true;
            _finger = touch.identifier;
            input.Push(InputEvent::PointerDown(at));
        } else if (!_fingerDown || touch.identifier != _finger) {
            continue;
        } else if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            input.Push(InputEvent::PointerMove(at));
        } else if (eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            // A cancelled touch ends like a lifted one, otherwise the pointer would stay held.
            _fingerDown = false;
            input.Push(InputEvent::PointerUp(at));
        }
    }
}

bool WebInput::Key(const EmscriptenKeyboardEvent& event, Input& input) {
    auto key = KeyOf(event.key);
    if (!key)
        return false;
    // A repeat is not pushed, yet the result is still true because the key is a known one.
    if (!event.repeat)
        input.Push(InputEvent::KeyDown(*key));
    return true;
}
