#pragma once

#include <string>

// An event placed at a moment of a clip, raised when playback passes it: a name saying what happened
// ("FeetTouch") and an integer saying more (1 the left foot, 2 the right).
struct AnimationEvent {
    std::string name;
    int intParameter = 0;
    float normalizedTime = 0.0f;  // where in the clip, 0 to 1
};
