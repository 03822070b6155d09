#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "platform/render/DrawList.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Renderer.h"

class GlMeshCache;
class GlProgram;
class GlTextures;
struct RenderSettings;

// The OpenGL 3.3 core renderer. Each frame it draws into an off-screen target the size of the game's
// screen (480 pixels wide once the game sets that resolution): the sky's gradient, the solid meshes
// lit by the sun and fogged, the blended meshes, sprites, particles and world labels, and the interface
// on top; then it scales the target to the window and hands the frame over to be shown. It needs a
// current OpenGL 3.3 context for all of its life.
class GlRenderer : public Renderer {
public:
    // `windowSize` tells the size of the window's drawable in pixels; `present` shows the finished frame
    // (swaps the window's buffers). Throws std::runtime_error when the shaders cannot be built.
    GlRenderer(std::function<glm::ivec2()> windowSize, std::function<void()> present);
    ~GlRenderer() override;

    void Render(Engine& engine) override;
    FrameImage LastFrame() override;
    // Whether each frame waits for the GPU to finish before it is shown (for measuring frame times).
    void SetFinishEachFrame(bool finish) { _finishEachFrame = finish; }

private:
    void EnsureTarget(int width, int height);
    void DrawSky(const RenderSettings& settings);
    void DrawMeshes(const std::vector<MeshDraw>& meshes, const RenderSettings& settings, bool blended);
    void DrawLayer(const ::DrawLayer& layer, const glm::mat4& viewProjection, const RenderSettings& settings,
                   bool fogged);
    void Present();

    std::function<glm::ivec2()> _windowSize;
    std::function<void()> _present;
    std::unique_ptr<GlProgram> _meshProgram;
    std::unique_ptr<GlProgram> _skyProgram;
    std::unique_ptr<GlProgram> _quadProgram;
    std::unique_ptr<GlMeshCache> _meshes;
    std::unique_ptr<GlTextures> _textures;
    GlyphAtlas _atlas;
    DrawList _frame;
    unsigned int _emptyVertexArray = 0;
    unsigned int _streamVertexArray = 0;
    unsigned int _streamVertices = 0;
    unsigned int _streamIndices = 0;
    unsigned int _framebuffer = 0;
    unsigned int _colorTexture = 0;
    unsigned int _depthBuffer = 0;
    int _targetWidth = 0;
    int _targetHeight = 0;
    bool _finishEachFrame = false;
};
