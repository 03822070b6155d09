#pragma once

#include "platform/haptics/Haptics.h"

// The browser's motor: the page's vibration, where the browser and the phone have one. The browser runs
// the whole pattern itself.
class WebHaptics final : public Haptics {
public:
    void Vibrate(const std::vector<int>& patternMs) override;
};
