#pragma once

#include <array>
#include <glm/glm.hpp>
#include <map>

class Display;
class Input;
struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;

// The browser page's input back end: turns the canvas's mouse and touch events, the page's key events and
// the browser's gamepads into input events. The mouse's left button and the first finger on the canvas
// are the primary pointer; positions are mapped from the canvas's CSS pixels (origin top-left) to the
// game's screen pixels (origin bottom-left), through the column the game may be drawn in. A gamepad's left
// stick is the input's stick, and on pads the browser maps to its standard layout the d-pad and A button are
// keys, as on the desktop.
class WebInput {
public:
    // `canvasSize` is the canvas's size in CSS pixels, the coordinates the events come in.
    void Mouse(int eventType, const EmscriptenMouseEvent& event, Input& input, const Display& display,
               glm::vec2 canvasSize);
    void Touch(int eventType, const EmscriptenTouchEvent& event, Input& input, const Display& display,
               glm::vec2 canvasSize);
    // Whether the key is one the game knows; such keys are pushed to `input`, going down or, for
    // EMSCRIPTEN_EVENT_KEYUP, up.
    bool Key(int eventType, const EmscriptenKeyboardEvent& event, Input& input);
    // Reads every gamepad and pushes what changed since the last read. The browser sends no events for
    // a pad's buttons and sticks, so this runs once a frame.
    void PollGamepads(Input& input);
    // Forgets a held pointer and what the gamepads held (the tab was hidden; the input let go of it all).
    void Release() {
        _mouseDown = _fingerDown = false;
        _pads.clear();
    }

    // A point in canvas CSS pixels as game screen pixels.
    static glm::vec2 CanvasToScreen(glm::vec2 point, glm::vec2 canvasSize, const Display& display);

private:
    bool _mouseDown = false;
    bool _fingerDown = false;
    long _finger = 0;  // the touch that is the primary pointer while one is down

    struct Pad {
        glm::vec2 stick{0.0f};
        std::array<bool, 8> buttons{};  // as in padButtons: up, down, left, right, A, start, Y, B
    };
    std::map<long, Pad> _pads;  // by the browser's gamepad index, those connected at the last read
};
