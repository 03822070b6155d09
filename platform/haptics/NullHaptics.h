#pragma once

#include "platform/haptics/Haptics.h"

// No motor: headless runs and machines without a controller feel nothing.
class NullHaptics final : public Haptics {
public:
    void Vibrate(const std::vector<int>&) override {}
};
