#pragma once

#include <glm/glm.hpp>

class Display;
class Input;
struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;

// The browser page's input back end: turns the canvas's mouse and touch events and the page's key
// events into input events. The mouse's left button and the first finger on the canvas are the primary
// pointer; positions are mapped from the canvas's CSS pixels (origin top-left) to the game's screen
// pixels (origin bottom-left).
class WebInput {
public:
    // `canvasSize` is the canvas's size in CSS pixels, the coordinates the events come in.
    void Mouse(int eventType, const EmscriptenMouseEvent& event, Input& input, const Display& display,
               glm::vec2 canvasSize);
    void Touch(int eventType, const EmscriptenTouchEvent& event, Input& input, const Display& display,
               glm::vec2 canvasSize);
    // Whether the key is one the game knows; such keys are pushed to `input`.
    bool Key(const EmscriptenKeyboardEvent& event, Input& input);
    // Forgets a held pointer (the tab was hidden).
    void Release() { _mouseDown = _fingerDown = false; }

    // A point in canvas CSS pixels as game screen pixels.
    static glm::vec2 CanvasToScreen(glm::vec2 point, glm::vec2 canvasSize, const Display& display);

private:
    bool _mouseDown = false;
    bool _fingerDown = false;
    long _finger = 0;  // the touch that is the primary pointer while one is down
};
