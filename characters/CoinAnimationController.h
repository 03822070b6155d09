#pragma once

#include "platform/scene/Component.h"

// Starts a coin's spin at a random phase, so that neighbouring coins do not spin in step.
class CoinAnimationController : public Component {
public:
    void OnFirstFrame() override;
};
