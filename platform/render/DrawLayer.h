#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

struct Sprite;

// One vertex of a textured, coloured triangle.
struct DrawVertex {
    glm::vec3 position;
    glm::vec2 uv;  // v = 0 at the texture's top row
    glm::vec4 color;
};

// What a batch of triangles samples: nothing (plain colour), a sprite, the glyph atlas's coverage or its
// rims' coverage, or the built-in soft dot of particles.
enum class DrawTexture { White, Sprite, Glyphs, GlyphRims, Dot };

// A run of triangles drawn with one texture.
struct DrawBatch {
    DrawTexture texture = DrawTexture::White;
    std::shared_ptr<const Sprite> sprite;  // for DrawTexture::Sprite
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool fog = false;
};

// Blended triangles in drawing order, gathered into batches that share a texture.
class DrawLayer {
public:
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawBatch> batches;

    // Adds a quad from its corners in order around it (bottom-left, top-left, top-right, bottom-right).
    void AddQuad(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                 glm::vec4 color, DrawTexture texture, const std::shared_ptr<const Sprite>& sprite,
                 bool fog = false);
    // Adds a triangle fan around its first vertex.
    void AddFan(const std::vector<DrawVertex>& fan, DrawTexture texture,
                const std::shared_ptr<const Sprite>& sprite, bool fog = false);
    // Appends another layer's triangles after this one's.
    void Append(const DrawLayer& other);
    void Clear();

private:
    DrawBatch& BatchFor(DrawTexture texture, const std::shared_ptr<const Sprite>& sprite, bool fog);
};
