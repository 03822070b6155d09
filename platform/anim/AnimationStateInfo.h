#pragma once

#include <string>
#include <string_view>

// What the controller is playing: the state's name, how far into its clip (1 is one full play; a looping
// state keeps counting past it), the clip's length in seconds and whether it loops.
struct AnimationStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};
