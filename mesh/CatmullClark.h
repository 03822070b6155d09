#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "mesh/MeshX.h"
#include "mesh/PointIndexTable.h"

class Mesh;

namespace Kelda {

// Catmull-Clark subdivision of polygon meshes: each face of n corners becomes n quads around a new
// face point, each edge gets a new edge point, and every old point moves towards the average of its
// surroundings. Points are shared by position, so texture and normal seams do not tear the surface,
// while each side of a seam keeps its own texture coordinates and tangents. Normals are carried per
// position and smoothed with the same weights as positions; the child quads of a quad keep the
// parent's corner order.
class CatmullClark {
public:
    struct Options {
        // How the points on a mesh's open border move.
        enum class BoundaryInterpolation : int32_t {
            normal = 0,         // boundary points move along the border
            fixCorners = 1,     // a boundary point used by a single face corner stays put
            fixBoundaries = 2,  // every boundary point stays put
        };
        BoundaryInterpolation boundaryInterpolation = BoundaryInterpolation::normal;
    };

    // The new points of one step, registered under their keys.
    class MeshVertices {
    public:
        struct VertexKeyPair {
            Vertex vertex;
            uint32_t key = 0;
        };

        MeshX* mesh;                    // the mesh being built
        PointIndexTable vertexIndices;  // key to vertex index of `mesh`

        // Registers into `mesh`, which must be building, with the given (empty) table.
        explicit MeshVertices(MeshX& mesh, PointIndexTable vertexIndices = {});
        // Adds `position` as a new position and, on it, one vertex per pair with that pair's
        // per-vertex channels, recorded under the pair's key.
        void AddVertices(const Vertex& position, std::span<const VertexKeyPair> vertexPairs);
        // The vertex registered under `key`, read with `mask`; throws std::out_of_range if none is.
        Vertex GetVertex(uint32_t key, VertexContent mask = VertexContent::full) const;
    };

    static constexpr int32_t keyBitsSubmeshes = 6;
    static constexpr int32_t keyBitsSubmeshFaces = 29 - keyBitsSubmeshes;
    static constexpr int32_t keyMaxSubmeshes = 1 << keyBitsSubmeshes;
    static constexpr int32_t keyMaxSubmeshFaces = 1 << keyBitsSubmeshFaces;
    static constexpr VertexContent maskPosition = VertexContent::pos | VertexContent::normal;
    static constexpr VertexContent maskVertex = VertexContent::tangent | VertexContent::uv0 |
                                                VertexContent::uv1 | VertexContent::uv2 | VertexContent::uv3;

    // One subdivision step of `mesh` into a new mesh named after it with "/s" appended. Builds the
    // topology tables and the per-position normals of `mesh` first if it lacks them; nothing else
    // of it changes.
    static MeshX Subdivide(MeshX& mesh, Options options);
    // One step with the default options.
    static MeshX Subdivide(MeshX& mesh);
    // `mesh` after `iterations` steps, named after it with "/s" and the count appended; `mesh`
    // itself when `iterations` is 0 or less.
    static std::shared_ptr<MeshX> Subdivide(const std::shared_ptr<MeshX>& mesh, int32_t iterations,
                                            Options options);
    // About how many bytes `iterations` steps of `mesh` need at their peak beyond what `mesh` holds
    // now: the meshes alive at once, their tables and the working arrays of a step. Builds the
    // topology tables of `mesh` if it lacks them (the first step would).
    static double EstimateBytes(MeshX& mesh, int32_t iterations);
    // A new engine mesh: `mesh` read as a MeshX, subdivided `iterations` times and converted back.
    static Mesh Subdivide(const Mesh& mesh, int32_t iterations, Options options);

private:
    static uint32_t GetFacePointKey(int32_t si, int32_t fi);
    static uint32_t GetFacePointKey(Face f) { return GetFacePointKey(f.submesh, f.index); }
    static uint32_t GetEdgePointKey(int32_t si, int32_t fi, int32_t ei);
    static uint32_t GetEdgePointKey(Edge e) { return GetEdgePointKey(e.face.submesh, e.face.index, e.index); }
};

}  // namespace Kelda
