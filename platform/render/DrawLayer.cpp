/*
 * Collects triangles as vertices, indices and batches, where each batch covers one unbroken run of
 * indices. Adding starts with BatchFor, which picks the batch, and then raises its indexCount by
 * as many indices as were pushed; the two must stay in step or a batch would draw its neighbour's
 * triangles.
 */
#include "platform/render/DrawLayer.h"

DrawBatch& DrawLayer::BatchFor(DrawTexture texture, const std::shared_ptr<const Sprite>& sprite, bool fog) {
    if (!batches.empty()) {
        DrawBatch& last = batches.back();
        // Only the last batch may be extended: joining an earlier one would break the drawing
        // order and its unbroken run.
        if (last.texture == texture && last.sprite == sprite && last.fog == fog)
            return last;
    }
    DrawBatch batch;
    batch.texture = texture;
    batch.sprite = sprite;
    // Taken from the current index count, so this must run before the new indices are pushed.
    batch.firstIndex = static_cast<std::uint32_t>(indices.size());
    batch.fog = fog;
    batches.push_back(batch);
    return batches.back();
}

void DrawLayer::AddQuad(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                        glm::vec4 color, DrawTexture texture, const std::shared_ptr<const Sprite>& sprite,
                        bool fog) {
    DrawBatch& batch = BatchFor(texture, sprite, fog);
    auto first = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i], uvs[i], color});
    // Two triangles sharing a diagonal. After 8 earlier vertices the indices are 8, 9, 10 and 8,
    // 10, 11.
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(first + k);
    batch.indexCount += 6;
}

void DrawLayer::AddFan(const std::vector<DrawVertex>& fan, DrawTexture texture,
                       const std::shared_ptr<const Sprite>& sprite, bool fog) {
    if (fan.size() < 3)
        return;
    DrawBatch& batch = BatchFor(texture, sprite, fog);
    auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), fan.begin(), fan.end());
    // Five vertices give three triangles, all sharing the first vertex.
    for (std::uint32_t i = 1; i + 1 < fan.size(); ++i) {
        indices.insert(indices.end(), {first, first + i, first + i + 1});
        batch.indexCount += 3;
    }
}

void DrawLayer::Append(const DrawLayer& other) {
    // Read before the other layer's vertices are added at the end: with 100 vertices here, its
    // index 2 becomes 102.
    auto vertexBase = static_cast<std::uint32_t>(vertices.size());
    for (const DrawBatch& source : other.batches) {
        DrawBatch& batch = BatchFor(source.texture, source.sprite, source.fog);
        for (std::uint32_t i = 0; i < source.indexCount; ++i)
            indices.push_back(other.indices[source.firstIndex + i] + vertexBase);
        batch.indexCount += source.indexCount;
    }
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
}

void DrawLayer::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}
