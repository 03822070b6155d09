#pragma once

#include "platform/render/Renderer.h"

// The headless renderer: draws nothing and has no frame to show.
class NullRenderer : public Renderer {
public:
    void Render(Engine&) override {}
    FrameImage LastFrame() override { return {}; }
};
