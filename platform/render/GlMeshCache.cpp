/*
 * Keeps one vertex array and two buffers per mesh, keyed by the mesh's address. Get compares what
 * was last uploaded with the mesh as it is now and uploads again on a difference, while Prune and
 * the destructor free the OpenGL objects. Those calls need the OpenGL context that owns the
 * objects to be current.
 */
#include "platform/render/GlMeshCache.h"

#include "platform/render/GlApi.h"

#include <algorithm>

#include "platform/mesh/Mesh.h"

namespace {
// The middle of the bounding box, not the average of the points: x values 0, 0 and 10 give 5.
glm::vec3 BoxCenter(const std::vector<glm::vec3>& points) {
    if (points.empty())
        return glm::vec3(0.0f);
    glm::vec3 low = points.front();
    glm::vec3 high = points.front();
    for (const glm::vec3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return (low + high) * 0.5f;
}
}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, cached] : _cache)
        Release(cached.entry);
}

// OpenGL ignores the name 0, so an entry that was never uploaded can be released too.
void GlMeshCache::Release(Entry& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
    entry = Entry{};
}

// Compares addresses and counts, not contents: a change shows when a channel's storage moves or
// the number of vertices or submeshes differs. The stored addresses are compared but not read
// through.
bool GlMeshCache::Current(const Cached& cached, const Mesh& mesh) {
    if (cached.vertexData != mesh.Vertices().data() || cached.normalData != mesh.Normals().data() ||
        cached.vertexCount != mesh.Vertices().size() ||
        cached.triangleData.size() != static_cast<std::size_t>(mesh.SubmeshCount()))
        return false;
    for (int32_t s = 0; s < mesh.SubmeshCount(); ++s) {
        if (cached.triangleData[static_cast<std::size_t>(s)] != mesh.Triangles(s).data())
            return false;
    }
    return true;
}

void GlMeshCache::Upload(Cached& cached, const Mesh& mesh) {
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    // Unless there is one normal per vertex, every vertex gets straight up instead.
    bool haveNormals = normals.size() == positions.size();
    std::vector<float> interleaved;
    interleaved.reserve(positions.size() * 6);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        glm::vec3 n = haveNormals ? normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        interleaved.insert(interleaved.end(),
                           {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z});
    }
    std::vector<std::uint32_t> indices;
    Entry& entry = cached.entry;
    entry.submeshes.clear();
    cached.triangleData.clear();
    // Signed, so that negative indices can be compared and rejected below.
    auto count = static_cast<std::int64_t>(positions.size());
    for (int32_t s = 0; s < mesh.SubmeshCount(); ++s) {
        const auto& triangles = mesh.Triangles(s);
        cached.triangleData.push_back(triangles.data());
        Submesh submesh{static_cast<std::uint32_t>(indices.size()), 0};
        // An incomplete triangle at the end is dropped: 7 indices give triangles at 0 and 3.
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            bool inside = true;
            for (std::size_t k = 0; k < 3; ++k)
                inside = inside && triangles[t + k] >= 0 && triangles[t + k] < count;
            if (!inside)
                continue;
            for (std::size_t k = 0; k < 3; ++k)
                indices.push_back(static_cast<std::uint32_t>(triangles[t + k]));
            // Counts what was kept, so ranges stay contiguous: with one of four triangles
            // rejected, this submesh has 9 indices and the next starts 9 further on.
            submesh.indexCount += 3;
        }
        // Added even when empty, so positions still match the mesh's submesh numbers.
        entry.submeshes.push_back(submesh);
    }
    // A repeated upload keeps the same names and replaces only the buffers' contents.
    if (!entry.vertexArray) {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
    }
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first, and unbound before another
    // index buffer is bound elsewhere.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    entry.center = BoxCenter(positions);
    entry.radius = 0.0f;
    for (const glm::vec3& p : positions)
        entry.radius = std::max(entry.radius, glm::length(p - entry.center));
    cached.vertexData = positions.data();
    cached.normalData = normals.data();
    cached.vertexCount = positions.size();
}

// The mesh must not be null. The returned reference survives later insertions into the map, but
// not the Prune that erases its entry.
const GlMeshCache::Entry& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Cached& cached = _cache[mesh.get()];
    // the same address may belong to a new mesh once the old one is gone
    bool sameMesh = !cached.source.expired() && cached.source.lock() == mesh;
    // A newly inserted record has an expired source, so it takes this path as well.
    if (!sameMesh || !Current(cached, *mesh)) {
        cached.source = mesh;
        Upload(cached, *mesh);
    }
    return cached.entry;
}

void GlMeshCache::Prune() {
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (it->second.source.expired()) {
            Release(it->second.entry);
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}
