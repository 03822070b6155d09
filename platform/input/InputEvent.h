#pragma once

#include <glm/glm.hpp>

#include "platform/input/Key.h"

// One thing the player did, as a back end reports it: the primary pointer went down, moved or went up at
// a point (render pixels, origin at the bottom-left), a key went down or up, or a gamepad's left stick
// moved to a position (each axis from -1 to 1, up and right positive, in `position`), or the input let go
// of everything at once (the window lost focus, the tab was hidden): a held pointer without a release,
// every key and the stick.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Stick, LetGo };

    Kind kind = Kind::PointerMove;
    glm::vec2 position{0.0f};
    Key key = Key::H;
    bool hasPosition = true;  // false: a release where the pointer already is

    static InputEvent PointerDown(glm::vec2 at) { return {Kind::PointerDown, at, Key::H}; }
    static InputEvent PointerMove(glm::vec2 at) { return {Kind::PointerMove, at, Key::H}; }
    static InputEvent PointerUp(glm::vec2 at) { return {Kind::PointerUp, at, Key::H}; }
    static InputEvent KeyDown(Key pressed) { return {Kind::KeyDown, glm::vec2(0.0f), pressed}; }
    static InputEvent KeyUp(Key released) { return {Kind::KeyUp, glm::vec2(0.0f), released}; }
    static InputEvent Stick(glm::vec2 at) { return {Kind::Stick, at, Key::H}; }
    static InputEvent LetGo() { return {Kind::LetGo, glm::vec2(0.0f), Key::H, false}; }
};
