#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "platform/render/DrawList.h"
#include "platform/render/FrameImage.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

class GlMeshCache;
class GlProgram;
class GlTextures;

// The OpenGL 3.3 core renderer. Each frame it draws the game's screen (480 pixels wide once the game sets
// that resolution): the solid meshes lit by the sun and fogged, the sky's gradient, the soft shadows, the
// blended meshes, sprites, particles and world labels, and the interface on top, fitted into the window
// and handed over to be shown. Where the window has a depth buffer the frame is drawn straight into it,
// scaled by the viewport; otherwise into an off-screen target of the screen's size, scaled to the window
// by a copy. The off-screen target always serves LastFrame, so a saved frame has the screen's size. It
// needs a current OpenGL 3.3 context for all of its life.
class GlRenderer : public Renderer {
public:
    // `windowSize` tells the size of the window's drawable in pixels; `present` shows the finished frame
    // (swaps the window's buffers). The shaders are handed to the driver, which builds them while the
    // game loads.
    GlRenderer(std::function<glm::ivec2()> windowSize, std::function<void()> present);
    ~GlRenderer() override;

    // Waits for the shaders and learns what the window offers; throws std::runtime_error when a shader
    // cannot be built. The first frame does it if it has not been done.
    void CompleteSetup();

    void Render(Engine& engine) override;
    FrameImage LastFrame() override;
    // Whether each frame waits for the GPU to finish before it is shown (for measuring frame times).
    void SetFinishEachFrame(bool finish) { _finishEachFrame = finish; }
    // Whether each frame is also kept as the window shows it (the sky beside a portrait game included),
    // for pictures of the whole window; off by default, since reading it back costs.
    void SetKeepWindowFrame(bool keep) { _keepWindowFrame = keep; }
    // The last frame as the window showed it; empty unless kept.
    const FrameImage& WindowFrame() const { return _windowFrame; }

private:
    static bool WindowHasDepth();
    void EnsureTarget(int width, int height);
    // Where the frame goes in a window of that size: x, y, width, height.
    glm::ivec4 Fitted(glm::ivec2 window) const;
    void DrawFrame();
    void DrawSky(const RenderSettings& settings);
    void DrawMeshes(const std::vector<MeshDraw>& meshes, const RenderSettings& settings, bool blended);
    void DrawLayer(const ::DrawLayer& layer, const glm::mat4& viewProjection, const RenderSettings& settings,
                   bool fogged);
    void CopyTargetToWindow(glm::ivec2 window, Color side);
    FrameImage ReadWindow(glm::ivec2 size);

    std::function<glm::ivec2()> _windowSize;
    std::function<void()> _present;
    std::unique_ptr<GlProgram> _meshProgram;
    std::unique_ptr<GlProgram> _skyProgram;
    std::unique_ptr<GlProgram> _quadProgram;
    std::unique_ptr<GlMeshCache> _meshes;
    std::unique_ptr<GlTextures> _textures;
    GlyphAtlas _atlas;
    DrawList _frame;
    RenderSettings _settings;  // of the last frame, so it can be drawn again
    unsigned int _emptyVertexArray = 0;
    unsigned int _streamVertexArray = 0;
    unsigned int _streamVertices = 0;
    unsigned int _streamIndices = 0;
    unsigned int _framebuffer = 0;
    unsigned int _colorTexture = 0;
    unsigned int _depthBuffer = 0;
    int _targetWidth = 0;
    int _targetHeight = 0;
    bool _setUp = false;  // whether CompleteSetup has run
    bool _finishEachFrame = false;
    bool _windowHasDepth = false;
    bool _targetHoldsFrame = false;  // whether the off-screen target holds the last frame
    bool _keepWindowFrame = false;
    FrameImage _windowFrame;
};
