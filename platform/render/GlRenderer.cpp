#include "platform/render/GlRenderer.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTextures.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace {
// Light and fog depth are worked out per vertex: the software renderer we must run well on pays for
// every instruction per pixel, and our low, flat-shaded shapes look the same either way.
const char* meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uCameraForward;
uniform vec3 uToLight;
out float vDiffuseFront;
out float vDiffuseBack;
out float vDepth;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vDiffuseFront = max(dot(n, uToLight), 0.0);
    vDiffuseBack = max(-dot(n, uToLight), 0.0);
    vDepth = dot(world.xyz - uCamera, uCameraForward);
    gl_Position = uViewProjection * world;
})";

// Every kind of shading is one sum, colour = base + lit * light, where the light is the diffuse light or,
// for toon shading, its step from shade to colour; and fog is a line in depth, flat where there is none.
// The software renderer pays for every side of a branch on every pixel, so the kinds differ only in their
// uniforms: a shader with a branch per kind cost it about 0.4 ms more in a Level5 frame.
const char* meshFragment = R"(
in float vDiffuseFront;
in float vDiffuseBack;
in float vDepth;
uniform vec3 uBase;
uniform vec3 uLit;
uniform float uToon;  // 1 for toon shading, else 0
uniform float uAlpha;
uniform vec3 uFogColor;
uniform vec2 uFogLine;  // the colour's share against the fog: uFogLine.x + uFogLine.y * depth
out vec4 outColor;
void main() {
    // the back of a two-sided surface is lit as if its normal faced the other way
    float diffuse = gl_FrontFacing ? vDiffuseFront : vDiffuseBack;
    float light = mix(diffuse, smoothstep(0.15, 0.35, diffuse), uToon);
    vec3 color = uBase + uLit * light;
    float f = clamp(uFogLine.x + uFogLine.y * vDepth, 0.0, 1.0);
    outColor = vec4(mix(uFogColor, color, f), uAlpha);
})";

// The gradient is worked out at the corners of a coarse grid over the screen and blended between them:
// it changes slowly enough that nobody can tell, and the software renderer is spared the sums per pixel.
const int skyColumns = 4;
const int skyRows = 12;
const char* skyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uBottom;
uniform vec3 uTop;
uniform ivec2 uGrid;
out vec3 vColor;
void main() {
    // six corners per cell, two triangles
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    int column = cell - (cell / uGrid.x) * uGrid.x + dx;
    int row = cell / uGrid.x + dy;
    vec2 ndc = vec2(float(column) / float(uGrid.x), float(row) / float(uGrid.y)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCamera);
    vColor = mix(uBottom, uTop, smoothstep(-0.1, 0.6, direction.y));
    // on the far plane, so the depth test leaves it only the pixels no surface has covered
    gl_Position = vec4(ndc, 1.0, 1.0);
})";

const char* skyFragment = R"(
in vec3 vColor;
out vec4 outColor;
void main() {
    outColor = vec4(vColor, 1.0);
})";

const char* quadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uCameraForward;
out float vDepth;
out vec2 vUv;
out vec4 vColor;
void main() {
    vDepth = dot(aPosition - uCamera, uCameraForward);
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

const char* quadFragment = R"(
in float vDepth;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;  // 0: colours, 1: the first channel is coverage, 2: the second is
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    if (uCoverage == 1) texel = vec4(1.0, 1.0, 1.0, texel.r);
    else if (uCoverage == 2) texel = vec4(1.0, 1.0, 1.0, texel.g);
    vec4 color = vColor * texel;
    if (uFog == 1) {
        float f = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        color.rgb = mix(uFogColor, color.rgb, f);
    }
    outColor = color;
})";

glm::vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

// A material's shading in the terms of the mesh shader: colour = base + lit * light.
struct MeshShading {
    glm::vec3 base;
    glm::vec3 lit;
    float toon = 0.0f;  // 1 when the light steps from shade to colour
};

MeshShading ShadingOf(const Material& material, Color color, const RenderSettings& settings) {
    glm::vec3 rgb = Rgb(color);
    if (material.shader == "Unlit")
        return {rgb, glm::vec3(0.0f)};
    if (material.shader == "Toon") {
        glm::vec3 shade = Rgb(material.HasColor("_ColorDimCurve")
                                  ? material.GetColor("_ColorDimCurve")
                                  : Color{color.r * 0.55f, color.g * 0.55f, color.b * 0.6f, 1.0f});
        return {shade, rgb - shade, 1.0f};
    }
    return {rgb * Rgb(settings.ambientLight), rgb * Rgb(settings.sunColor)};
}

// The colour's share against the fog as a line in depth: all colour until the fog starts, none from where
// it ends; without fog all colour everywhere.
glm::vec2 FogLine(const RenderSettings& settings) {
    if (!settings.fog)
        return {1.0f, 0.0f};
    float range = std::max(settings.fogEndDistance - settings.fogStartDistance, 1e-4f);
    return {settings.fogEndDistance / range, -1.0f / range};
}

// The six planes that bound what a camera sees, facing inwards.
class ViewVolume {
public:
    explicit ViewVolume(const glm::mat4& viewProjection) {
        glm::mat4 rows = glm::transpose(viewProjection);
        for (int axis = 0; axis < 3; ++axis) {
            _planes[axis * 2] = rows[3] + rows[axis];
            _planes[axis * 2 + 1] = rows[3] - rows[axis];
        }
        for (glm::vec4& plane : _planes)
            plane /= glm::length(glm::vec3(plane));
    }

    // Whether a sphere of a mesh's own space, placed by `model`, is not wholly outside.
    bool MayShow(const glm::mat4& model, glm::vec3 center, float radius) const {
        glm::vec3 at = glm::vec3(model * glm::vec4(center, 1.0f));
        float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
        for (const glm::vec4& plane : _planes) {
            if (glm::dot(glm::vec3(plane), at) + plane.w < -radius * scale)
                return false;
        }
        return true;
    }

private:
    std::array<glm::vec4, 6> _planes;
};

float Smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The sky's one colour when every corner of its grid lies wholly below or wholly above the gradient, as it
// does while the camera looks down on the arena: then the shader would paint that colour everywhere, and
// clearing to it costs nothing where drawing the grid costs a depth test on every pixel of the screen.
std::optional<glm::vec3> FlatSkyColor(const DrawList& frame, const RenderSettings& settings) {
    if (!settings.skybox || !frame.hasCamera)
        return std::nullopt;
    glm::mat4 inverse = glm::inverse(frame.projection * frame.view);
    bool allBottom = true;
    bool allTop = true;
    for (int row = 0; row <= skyRows; ++row) {
        for (int column = 0; column <= skyColumns; ++column) {
            float x = static_cast<float>(column) / skyColumns * 2.0f - 1.0f;
            float y = static_cast<float>(row) / skyRows * 2.0f - 1.0f;
            glm::vec4 far = inverse * glm::vec4(x, y, 1.0f, 1.0f);
            glm::vec3 direction = glm::normalize(glm::vec3(far) / far.w - frame.cameraPosition);
            float t = Smoothstep(-0.1f, 0.6f, direction.y);
            allBottom = allBottom && t <= 0.0f;
            allTop = allTop && t >= 1.0f;
        }
    }
    if (allBottom)
        return Rgb(settings.skybox->GetColor("_Color1"));
    if (allTop)
        return Rgb(settings.skybox->GetColor("_Color2"));
    return std::nullopt;
}
}  // namespace

GlRenderer::GlRenderer(std::function<glm::ivec2()> windowSize, std::function<void()> present)
    : _windowSize(std::move(windowSize)), _present(std::move(present)) {
    _meshProgram = std::make_unique<GlProgram>("mesh", meshVertex, meshFragment);
    _skyProgram = std::make_unique<GlProgram>("sky", skyVertex, skyFragment);
    _quadProgram = std::make_unique<GlProgram>("quad", quadVertex, quadFragment);
    _meshes = std::make_unique<GlMeshCache>();
    _textures = std::make_unique<GlTextures>();
    glGenVertexArrays(1, &_emptyVertexArray);
    glGenVertexArrays(1, &_streamVertexArray);
    glGenBuffers(1, &_streamVertices);
    glGenBuffers(1, &_streamIndices);
    glBindVertexArray(_streamVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _streamIndices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
    glBindVertexArray(0);
}

void GlRenderer::CompleteSetup() {
    for (GlProgram* program : {_meshProgram.get(), _skyProgram.get(), _quadProgram.get()})
        program->CheckLinked();
    _windowHasDepth = WindowHasDepth();
    _setUp = true;
}

bool GlRenderer::WindowHasDepth() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Asking a missing attachment for its size is an error that WebGL logs on the page's console, so
    // the kind of attachment comes first.
    GLint kind = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &kind);
    if (glGetError() != GL_NO_ERROR || kind == GL_NONE)
        return false;
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &bits);
    // the off-screen target's depth is 24 bits; the window's must match it for the same picture
    return glGetError() == GL_NO_ERROR && bits >= 24;
}

GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &_emptyVertexArray);
    glDeleteVertexArrays(1, &_streamVertexArray);
    glDeleteBuffers(1, &_streamVertices);
    glDeleteBuffers(1, &_streamIndices);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_colorTexture);
    glDeleteRenderbuffers(1, &_depthBuffer);
}

void GlRenderer::EnsureTarget(int width, int height) {
    if (_framebuffer && width == _targetWidth && height == _targetHeight)
        return;
    if (!_framebuffer) {
        glGenFramebuffers(1, &_framebuffer);
        glGenTextures(1, &_colorTexture);
        glGenRenderbuffers(1, &_depthBuffer);
    }
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the off-screen target of " + std::to_string(width) + "x" +
                                 std::to_string(height) + " pixels cannot be made");
    _targetWidth = width;
    _targetHeight = height;
}

namespace {
// Beside a portrait game in a wide window: the sky, as if the picture went on.
Color SideColor(const RenderSettings& settings) {
    return settings.skybox ? settings.skybox->GetColor("_Color1") : settings.fogColor;
}
// The pixels of a framebuffer's colour, top row first, opaque.
FrameImage ReadFramebuffer(unsigned int framebuffer, int width, int height) {
    FrameImage image;
    image.width = width;
    image.height = height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL's rows run bottom-up; pictures run top-down
    image.pixels.resize(bottomUp.size());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    image.pixels.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}
}  // namespace

void GlRenderer::Render(Engine& engine) {
    if (!_setUp)
        CompleteSetup();
    _settings = engine.renderSettings;
    _frame.Build(engine, _atlas);
    EnsureTarget(std::max(1, _frame.width), std::max(1, _frame.height));
    glm::ivec2 window = _windowSize();
    if (_windowHasDepth) {
        // Straight into the window, scaled by the viewport: a scaling copy of a finished frame costs the
        // software renderer more than drawing the larger picture does.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, window.x, window.y);
        Color side = SideColor(_settings);
        glClearColor(side.r, side.g, side.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glm::ivec4 shown = Fitted(window);
        glViewport(shown.x, shown.y, shown.z, shown.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(shown.x, shown.y, shown.z, shown.w);
        DrawFrame();
        glDisable(GL_SCISSOR_TEST);
        _targetHoldsFrame = false;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glViewport(0, 0, _targetWidth, _targetHeight);
        DrawFrame();
        _targetHoldsFrame = true;
        CopyTargetToWindow(window, SideColor(_settings));
    }
    if (_keepWindowFrame)
        _windowFrame = ReadWindow(window);
    _meshes->Prune();
    _textures->Prune();
    if (_finishEachFrame)
        glFinish();
    _present();
}

glm::ivec4 GlRenderer::Fitted(glm::ivec2 window) const {
    // fit the frame into the window, keeping its shape
    float scale = std::min(static_cast<float>(window.x) / static_cast<float>(_targetWidth),
                           static_cast<float>(window.y) / static_cast<float>(_targetHeight));
    int w = static_cast<int>(static_cast<float>(_targetWidth) * scale + 0.5f);
    int h = static_cast<int>(static_cast<float>(_targetHeight) * scale + 0.5f);
    return {(window.x - w) / 2, (window.y - h) / 2, w, h};
}

void GlRenderer::DrawFrame() {
    const RenderSettings& settings = _settings;
    glDisable(GL_CULL_FACE);
    // our triangles wind clockwise seen from outside, which is clockwise on the screen
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    std::optional<glm::vec3> flatSky = FlatSkyColor(_frame, settings);
    glm::vec3 clear = flatSky.value_or(Rgb(settings.fogColor));
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (_frame.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawMeshes(_frame.opaqueMeshes, settings, false);
        // After the solid scene, so the software renderer shades the sky only where it shows.
        if (!flatSky)
            DrawSky(settings);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        DrawLayer(_frame.shadows, _frame.projection * _frame.view, settings, true);
        DrawMeshes(_frame.transparentMeshes, settings, true);
        DrawLayer(_frame.world, _frame.projection * _frame.view, settings, true);
    }
    // the interface: screen pixels, over everything
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glm::mat4 screen = glm::mat4(1.0f);
    screen[0][0] = 2.0f / static_cast<float>(_targetWidth);
    screen[1][1] = 2.0f / static_cast<float>(_targetHeight);
    // Elements may carry a depth (the bomb's countdown keeps the bomb's), which must not clip them away.
    screen[2][2] = 0.0f;
    screen[3][0] = -1.0f;
    screen[3][1] = -1.0f;
    DrawLayer(_frame.canvas, screen, settings, false);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawSky(const RenderSettings& settings) {
    if (!settings.skybox)
        return;
    glDepthMask(GL_FALSE);
    _skyProgram->Use();
    _skyProgram->Set("uInverseViewProjection", glm::inverse(_frame.projection * _frame.view));
    _skyProgram->Set("uCamera", _frame.cameraPosition);
    _skyProgram->Set("uBottom", Rgb(settings.skybox->GetColor("_Color1")));
    _skyProgram->Set("uTop", Rgb(settings.skybox->GetColor("_Color2")));
    _skyProgram->Set("uGrid", glm::ivec2(skyColumns, skyRows));
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, skyColumns * skyRows * 6);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& meshes, const RenderSettings& settings,
                            bool blended) {
    if (meshes.empty())
        return;
    _meshProgram->Use();
    _meshProgram->Set("uViewProjection", _frame.projection * _frame.view);
    _meshProgram->Set("uToLight", -glm::normalize(settings.sunDirection));
    _meshProgram->Set("uCamera", _frame.cameraPosition);
    _meshProgram->Set("uCameraForward", _frame.cameraForward);
    _meshProgram->Set("uFogColor", Rgb(settings.fogColor));
    _meshProgram->Set("uFogLine", FogLine(settings));
    // The software renderer checks its whole state again after every change, so only changes are made.
    int cull = -1;
    float toon = -1.0f;
    ViewVolume view(_frame.projection * _frame.view);
    for (const MeshDraw& draw : meshes) {
        const GlMeshCache::Entry& gpu = _meshes->Get(draw.mesh);
        // Off screen, a mesh would still cost the software renderer its every vertex and triangle.
        if (!view.MayShow(draw.model, gpu.center, gpu.radius))
            continue;
        _meshProgram->Set("uModel", draw.model);
        _meshProgram->Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(draw.model))));
        glBindVertexArray(gpu.vertexArray);
        for (std::size_t s = 0; s < gpu.submeshes.size() && s < draw.materials.size(); ++s) {
            const Material& material = *draw.materials[s];
            // a mesh with any blended submesh is drawn whole in the blended pass
            if (!blended && material.IsTransparent())
                continue;
            // back faces are skipped unless the material asks for both sides
            int culled = material.GetFloat("_Cull", 2.0f) == 0.0f ? 0 : 1;
            if (culled != cull) {
                if (culled)
                    glEnable(GL_CULL_FACE);
                else
                    glDisable(GL_CULL_FACE);
                cull = culled;
            }
            Color base = material.color();
            base = {base.r * draw.tint.x, base.g * draw.tint.y, base.b * draw.tint.z, base.a * draw.tint.w};
            MeshShading shading = ShadingOf(material, base, settings);
            _meshProgram->Set("uBase", shading.base);
            _meshProgram->Set("uLit", shading.lit);
            _meshProgram->Set("uAlpha", base.a);
            if (shading.toon != toon) {
                _meshProgram->Set("uToon", shading.toon);
                toon = shading.toon;
            }
            const GlMeshCache::Submesh& submesh = gpu.submeshes[s];
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(submesh.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(submesh.firstIndex) * 4));
        }
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawLayer(const ::DrawLayer& layer, const glm::mat4& viewProjection,
                           const RenderSettings& settings, bool fogged) {
    if (layer.batches.empty())
        return;
    _quadProgram->Use();
    _quadProgram->Set("uViewProjection", viewProjection);
    _quadProgram->Set("uTexture", 0);
    _quadProgram->Set("uCamera", _frame.cameraPosition);
    _quadProgram->Set("uCameraForward", _frame.cameraForward);
    _quadProgram->Set("uFogColor", Rgb(settings.fogColor));
    _quadProgram->Set("uFogRange", glm::vec2(settings.fogStartDistance, settings.fogEndDistance));
    glBindVertexArray(_streamVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layer.vertices.size() * sizeof(DrawVertex)),
                 layer.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _streamIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(layer.indices.size() * sizeof(std::uint32_t)), layer.indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch& batch : layer.batches) {
        GLuint texture = _textures->white();
        switch (batch.texture) {
            case DrawTexture::White:
                break;
            case DrawTexture::Sprite:
                texture = _textures->Sprite(batch.sprite);
                break;
            case DrawTexture::Glyphs:
            case DrawTexture::GlyphRims:
                texture = _textures->Glyphs(_atlas);
                break;
            case DrawTexture::Dot:
                texture = _textures->dot();
                break;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        _quadProgram->Set("uCoverage", batch.texture == DrawTexture::Glyphs      ? 1
                                       : batch.texture == DrawTexture::GlyphRims ? 2
                                                                                 : 0);
        _quadProgram->Set("uFog", fogged && batch.fog && settings.fog ? 1 : 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(batch.firstIndex) * 4));
    }
    glBindVertexArray(0);
}

void GlRenderer::CopyTargetToWindow(glm::ivec2 window, Color side) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    glClearColor(side.r, side.g, side.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glm::ivec4 shown = Fitted(window);
    glBlitFramebuffer(0, 0, _targetWidth, _targetHeight, shown.x, shown.y, shown.x + shown.z,
                      shown.y + shown.w, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

FrameImage GlRenderer::LastFrame() {
    if (!_framebuffer)
        return FrameImage{};
    if (!_targetHoldsFrame) {
        // the last frame went straight to the window: draw it again, unscaled, where it can be read
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glViewport(0, 0, _targetWidth, _targetHeight);
        DrawFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        _targetHoldsFrame = true;
    }
    return ReadFramebuffer(_framebuffer, _targetWidth, _targetHeight);
}

FrameImage GlRenderer::ReadWindow(glm::ivec2 size) {
    return ReadFramebuffer(0, std::max(1, size.x), std::max(1, size.y));
}
