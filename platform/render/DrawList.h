#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/DrawLayer.h"

class BlobShadow;
class Engine;
class ParticleEffect;
class GlyphAtlas;
class Mesh;
struct Material;

// One mesh to draw: its placement and the material of each submesh.
struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model{1.0f};
    std::vector<const Material*> materials;  // one per submesh, never null
    float depth = 0.0f;                      // along the camera's view, for ordering blended meshes
    glm::vec4 tint{1.0f};                    // multiplies the materials' colour (mesh particles fade by it)
};

// Everything one frame shows, gathered from the scene without touching the GPU, so a renderer only has to
// draw it and tests can look at it: the main camera's view, the solid and the blended meshes, the blended
// world triangles (sprites, particles and world labels, farthest first), the soft shadows on the ground,
// and the interface in screen pixels.
class DrawList {
public:
    int width = 0;  // the screen in pixels
    int height = 0;
    bool hasCamera = false;  // without a main camera only the interface is drawn over the fog colour
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    std::vector<MeshDraw> opaqueMeshes;
    std::vector<MeshDraw> transparentMeshes;  // farthest first
    DrawLayer shadows;                        // blended over the solid scene, before anything else blended
    DrawLayer world;
    DrawLayer canvas;

    // Gathers the frame from the engine's scene and display; glyphs of labels are added to `atlas`.
    void Build(Engine& engine, GlyphAtlas& atlas);

private:
    void Clear();
    void GatherWorld(Engine& engine, GlyphAtlas& atlas);
    void AddShadow(Engine& engine, const BlobShadow& shadow);
    void AddMeshParticles(const ParticleEffect& effect);
};
