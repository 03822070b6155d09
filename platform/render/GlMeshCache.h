#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

class Mesh;

// The GPU copies of meshes, made the first time a mesh is drawn and made again when its data is replaced.
// A copy is dropped once its mesh is gone. Triangles that name vertices the mesh does not have are left
// out, so a mesh caught half-way through an edit never reads past its buffers.
class GlMeshCache {
public:
    struct Submesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    struct Entry {
        unsigned int vertexArray = 0;
        unsigned int vertexBuffer = 0;
        unsigned int indexBuffer = 0;
        std::vector<Submesh> submeshes;
        glm::vec3 center{0.0f};  // of a sphere round every vertex, in the mesh's own space
        float radius = 0.0f;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy of `mesh`, up to date with its data.
    const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
    // Drops the copies of meshes that no longer exist.
    void Prune();

private:
    struct Cached {
        std::weak_ptr<const Mesh> source;
        const void* vertexData = nullptr;  // what the copy was made from, to notice replaced channels
        const void* normalData = nullptr;
        std::size_t vertexCount = 0;
        std::vector<const void*> triangleData;
        Entry entry;
    };
    static bool Current(const Cached& cached, const Mesh& mesh);
    static void Upload(Cached& cached, const Mesh& mesh);
    static void Release(Entry& entry);

    std::unordered_map<const Mesh*, Cached> _cache;
};
