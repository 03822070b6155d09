#pragma once

#include <glm/glm.hpp>

// The primary pointer (the mouse's left button or the first finger) as it stands in the current frame.
// Positions are render pixels with the origin at the bottom-left, the same space as the screen size and
// the camera's screen points.
struct Pointer {
    bool wentDown = false;  // pressed during this frame
    bool held = false;      // down at the end of this frame's events
    bool wentUp = false;    // released during this frame
    glm::vec2 position{0.0f};
};
