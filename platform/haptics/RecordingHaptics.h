#pragma once

#include <vector>

#include "platform/haptics/Haptics.h"

// A motor that only notes each pattern it is asked for, in order, for tests.
class RecordingHaptics final : public Haptics {
public:
    void Vibrate(const std::vector<int>& patternMs) override { _patterns.push_back(patternMs); }

    // Every pattern asked for so far, oldest first.
    const std::vector<std::vector<int>>& patterns() const { return _patterns; }

private:
    std::vector<std::vector<int>> _patterns;
};
