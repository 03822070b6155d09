#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>

class Display;
class Input;
union SDL_Event;
struct _SDL_GameController;

// The window's input back end: turns SDL mouse, touch, key and game-controller events into input events.
// The mouse's left button and the first finger on the screen are the primary pointer; positions are
// mapped from window coordinates (origin top-left) to the game's screen pixels (origin bottom-left), into
// the column the game is drawn in. Every game controller that is plugged in, at start or later, is opened;
// its d-pad and A button are keys and its left stick is the input's stick.
class SdlInput {
public:
    SdlInput() = default;
    // Closes the controllers it opened.
    ~SdlInput() { CloseControllers(); }
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Feeds one SDL event to `input`; events that are not pointer, key or controller events are ignored.
    // `windowSize` is the window's size in the coordinates SDL reports the mouse in.
    void Handle(const SDL_Event& event, Input& input, const Display& display, glm::ivec2 windowSize);
    // A point in window coordinates (origin top-left) as game screen pixels (origin bottom-left).
    static glm::vec2 WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, const Display& display);
    // Closes every controller it opened, before SDL's controller subsystem goes.
    void CloseControllers();
    // Rumbles every open controller at `strength` (0 to 1) for `ms` milliseconds, replacing any rumble
    // still running; 0 stops it. Controllers without a motor are passed over.
    void Rumble(float strength, int ms);

private:
    void HandleController(const SDL_Event& event, Input& input);

    bool _mouseDown = false;
    bool _fingerDown = false;
    std::int64_t _finger = 0;  // the finger that is the primary pointer while one is down
    std::map<std::int32_t, _SDL_GameController*> _controllers;  // by joystick instance
    std::map<std::int32_t, glm::vec2> _sticks;                  // each controller's left stick
};
