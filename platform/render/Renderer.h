#pragma once

#include "platform/render/FrameImage.h"

class Engine;

// Draws the engine's scene and interface at the end of each frame. The window installs the OpenGL
// renderer; headless runs keep the null renderer, which draws nothing while everything it would draw
// from (layout, text, alpha) keeps working.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the frame as the engine holds it now.
    virtual void Render(Engine& engine) = 0;
    // The last frame as drawn into the off-screen target, before scaling to the window; empty when
    // nothing is drawn.
    virtual FrameImage LastFrame() = 0;
};
