#pragma once

#include <cstdint>
#include <glm/glm.hpp>

class Display;
class Input;
union SDL_Event;

// The window's input back end: turns SDL mouse, touch and key events into input events. The mouse's left
// button and the first finger on the screen are the primary pointer; positions are mapped from window
// coordinates (origin top-left) to the game's screen pixels (origin bottom-left).
class SdlInput {
public:
    // Feeds one SDL event to `input`; events that are not pointer or key events are ignored.
    // `windowSize` is the window's size in the coordinates SDL reports the mouse in.
    void Handle(const SDL_Event& event, Input& input, const Display& display, glm::ivec2 windowSize);
    // A point in window coordinates (origin top-left) as game screen pixels (origin bottom-left).
    static glm::vec2 WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, const Display& display);

private:
    bool _mouseDown = false;
    bool _fingerDown = false;
    std::int64_t _finger = 0;  // the finger that is the primary pointer while one is down
};
