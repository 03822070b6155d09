#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/input/Key.h"
#include "platform/input/Pointer.h"

// Steering without a pointer: the held arrow keys, W A S D and a gamepad's d-pad (or else its left
// stick) become a drag of the primary pointer, so the game steers exactly as it does under a finger. The
// drag presses at the screen's centre when steering begins, holds a short way off it in the steered
// direction (diagonals included) and lets go when steering ends. The way off stays within half the
// floating joystick's dead radius of the centre, so the joystick's centre never moves and the heading is
// the direction itself. A real press takes the pointer over until steering starts afresh.
class KeySteering {
public:
    // The steered direction, unit length, or zero: the keys if any is held, else the stick when pushed
    // beyond its dead zone.
    static glm::vec2 Direction(const std::array<bool, keyCount>& held, glm::vec2 stick);
    // Whether a press of `key` steers.
    static bool Steers(Key key);
    // Whether the stick at `stick` is pushed beyond its dead zone.
    static bool Pushed(glm::vec2 stick);

    // Updates the pointer of this frame, after the real events were applied: `realPress` when one of them
    // was a press; `screenSize` in render pixels.
    void Apply(Pointer& pointer, glm::vec2 direction, glm::vec2 screenSize, bool realPress);
    // Forgets the drag (the window lost focus); the pointer is let go by the caller.
    void Reset() { _dragging = false; }

private:
    bool _dragging = false;
};
