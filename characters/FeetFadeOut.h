#pragma once

#include "platform/scene/Component.h"

// A footprint that fades to nearly transparent black over its short life.
class FeetFadeOut : public Component {
public:
    void OnFirstFrame() override;
};
