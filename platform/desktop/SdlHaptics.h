#pragma once

#include <cstddef>
#include <vector>

#include "platform/haptics/Haptics.h"

class SdlInput;

// The window's motor: the rumble of every game controller the window's input has open. SDL rumbles one
// stretch at a time, so the pattern's buzzes are started one after another as real time passes.
class SdlHaptics final : public Haptics {
public:
    explicit SdlHaptics(SdlInput& input) : _input(input) {}
    // Stops any rumble still running.
    ~SdlHaptics() override;

    void Vibrate(const std::vector<int>& patternMs) override;
    void Advance(float seconds) override;

private:
    void StartDue();

    SdlInput& _input;
    std::vector<int> _pattern;
    std::size_t _next = 0;  // the stretch of the pattern that starts when `_wait` runs out
    float _wait = 0.0f;     // seconds until then
};
