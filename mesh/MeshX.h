#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "mesh/Edge.h"
#include "mesh/EdgeType.h"
#include "mesh/Face.h"
#include "mesh/JaggedArray.h"
#include "mesh/Submesh.h"
#include "mesh/TraceLog.h"
#include "mesh/Vertex.h"
#include "mesh/VertexContent.h"

class Mesh;

namespace Kelda {

// An editable polygon mesh that separates positions (points in space) from vertices (corner records
// that name one position and carry the per-corner normal, tangent and texture coordinates). Faces are
// polygons of vertex indices grouped into submeshes. `content` chooses which channels exist: a
// channel the mesh does not carry is an empty list. Topology tables (which vertices use a position,
// which edges start at a vertex, the opposite edge of every edge) are built on demand by InitHelpers
// and describe the mesh as it was then. Indices and channels are the caller's to keep valid: no
// operation checks them.
class MeshX {
public:
    // One way two consecutive triangles can form a quad: offsets 0 to 2 address the first triangle's
    // corners, 3 to 5 the second's.
    struct QuadVariant {
        std::array<int32_t, 2> v0;  // two corners that must carry the same vertex
        std::array<int32_t, 2> v1;  // two more corners that must carry the same vertex
        std::array<int32_t, 4> vs;  // the quad's corners, in winding order
    };

    // Every face, submesh by submesh; walkable any number of times.
    class FaceWalk {
    public:
        class Iterator {
        public:
            Face operator*() const { return _face; }
            Iterator& operator++();
            bool operator==(const Iterator& other) const { return _face == other._face; }

        private:
            friend class FaceWalk;
            Iterator(const MeshX* mesh, Face face);
            void SkipEmpty();
            const MeshX* _mesh;
            Face _face;
        };
        explicit FaceWalk(const MeshX* mesh) : _mesh(mesh) {}
        Iterator begin() const;
        Iterator end() const;

    private:
        const MeshX* _mesh;
    };

    // Every edge, face by face in FaceWalk order and corner by corner within a face.
    class EdgeWalk {
    public:
        class Iterator {
        public:
            Edge operator*() const { return {*_face, _corner}; }
            Iterator& operator++();
            bool operator==(const Iterator& other) const {
                return _face == other._face && _corner == other._corner;
            }

        private:
            friend class EdgeWalk;
            Iterator(const MeshX* mesh, FaceWalk::Iterator face);
            const MeshX* _mesh;
            FaceWalk::Iterator _face;
            int32_t _corner = 0;
        };
        explicit EdgeWalk(const MeshX* mesh) : _mesh(mesh) {}
        Iterator begin() const;
        Iterator end() const;

    private:
        const MeshX* _mesh;
    };

    std::vector<glm::vec3> positions;
    std::vector<int32_t> posIndices;  // per vertex, its position; its length is the vertex count
    std::vector<glm::vec3> normals;   // per vertex, or per position when normalPerPosition is set
    std::vector<glm::vec3> tangents;  // per vertex
    std::vector<glm::vec2> uvs0;      // per vertex
    std::vector<glm::vec2> uvs1;      // per vertex
    std::vector<glm::vec2> uvs2;      // per vertex
    std::vector<glm::vec2> uvs3;      // per vertex
    VertexContent content = VertexContent::none;
    bool normalPerPosition = false;
    std::string name;
    bool buildMode = false;  // set between StartBuilding and FinishBuilding
    std::vector<Submesh> submeshes;
    JaggedArray<int32_t> positionVertices;  // per position, the vertices using it, in increasing order
    JaggedArray<Edge> vertexEdges;          // per vertex, the edges starting at it, in face-walk order

    // An empty mesh with no channels.
    MeshX() = default;
    // A fixed mesh read from an engine mesh: positions welded by exact equality in order of first use,
    // triangle pairs joined back into quads where every pair of a submesh forms one.
    explicit MeshX(const Mesh& mesh);

    // The number of vertices, or -1 while the mesh has no vertex list at all.
    int32_t vertexCount() const;
    // Whether InitHelpers has built the topology tables.
    bool helpersInited() const { return _helpersInited; }

    // Creates empty channel lists for `content` and enters build mode.
    void StartBuilding();
    // Appends v's position (and its normal when normals are per position); returns the new index.
    int32_t AddPosition(const Vertex& v);
    // Appends a vertex with v's per-vertex channels, on a new position from v when `addPosition` is
    // set or else on v.posIndex; returns the new vertex index.
    int32_t AddVertex(const Vertex& v, bool addPosition = false);
    // Leaves build mode.
    void FinishBuilding();

    // Overwrites position `pi` (and its normal when normals are per position) from v.
    void SetPosition(int32_t pi, const Vertex& v);
    // Overwrites vertex `vi` from v, and v's position too when `setPosition` is set.
    void SetVertex(int32_t vi, const Vertex& v, bool setPosition = false);

    // Position `pi` (and its normal when normals are per position) as a Vertex whose posIndex is 0.
    Vertex GetPosition(int32_t pi) const;
    // Vertex `vi` with the channels of `mask` that the mesh has; posIndex is always filled.
    Vertex GetVertex(int32_t vi, VertexContent mask = VertexContent::full) const;
    // The vertices with the given indices, all channels, in order.
    std::vector<Vertex> GetVertices(std::span<const int32_t> indices) const;

    // Writes a readable dump of positions, vertices and faces to `log`, one line each.
    void Trace(const TraceLog& log = TraceLog()) const;

    // Every face, lazily.
    FaceWalk IterAllFaces() const { return FaceWalk(this); }
    // Every edge, lazily.
    EdgeWalk IterAllEdges() const { return EdgeWalk(this); }
    // The vertex indices of face `f`, in place.
    std::span<int32_t> GetFaceVertexIndices(Face f) { return submeshes[f.submesh].faces[f.index]; }
    // The vertex indices of face `f`.
    std::span<const int32_t> GetFaceVertexIndices(Face f) const {
        return submeshes[f.submesh].faces[f.index];
    }
    // Where `v` first occurs in `face`, or -1.
    static int32_t GetIndexInFace(std::span<const int32_t> face, int32_t v);
    // The vertex `shift` places after the first occurrence of `v` in `face`.
    static int32_t GetNextInFace(std::span<const int32_t> face, int32_t v, int32_t shift = 1);
    // The edge `shift` corners further along the same face.
    Edge GetNextInFace(Edge edge, int32_t shift = 1) const;
    // The start and end vertex of `e`; the end follows the first occurrence of the start vertex.
    std::array<int32_t, 2> GetEdgeVertexIndices(Edge e) const;

    // Builds vertexEdges, positionVertices and the neighbour of every edge from scratch.
    void InitHelpers();
    // The opposite edge of `e` as found by InitHelpers, or Edge::Invalid.
    Edge GetNeighbor(Edge e) const { return EdgeOfCorner(_neighborCorners[CornerOf(e)]); }
    // How `e` meets its neighbour; may also be 3 (seam0 + seam1). Needs InitHelpers.
    EdgeType GetEdgeType(Edge e) const;

    // The number of edge `e` among all edges in IterAllEdges order. Needs InitHelpers.
    int32_t CornerOf(Edge e) const {
        return _cornerBase[e.face.submesh] + submeshes[e.face.submesh].faces.Start(e.face.index) + e.index;
    }
    // The edge numbered `corner` (see CornerOf), or Edge::Invalid for -1. Needs InitHelpers.
    Edge EdgeOfCorner(int32_t corner) const;
    // The number of face `f` among all faces in IterAllFaces order. Needs InitHelpers.
    int32_t FaceNumberOf(Face f) const { return _faceBase[f.submesh] + f.index; }

    // The end vertex of edge number `corner` (see CornerOf). Needs InitHelpers.
    int32_t EdgeEndOf(int32_t corner) const { return _edgeEnds[corner]; }
    // The number of the neighbour of edge number `corner`, or -1. Needs InitHelpers.
    int32_t NeighborCornerOf(int32_t corner) const { return _neighborCorners[corner]; }
    // The face number (see FaceNumberOf) of the face edge number `corner` belongs to. Needs InitHelpers.
    int32_t FaceOfCorner(int32_t corner) const { return _cornerFace[corner]; }
    // Per edge in IterAllEdges order: its end vertex, its neighbour's number (or -1) and its face's
    // number. Needs InitHelpers.
    std::span<const int32_t> EdgeEnds() const { return _edgeEnds; }
    std::span<const int32_t> NeighborCorners() const { return _neighborCorners; }
    std::span<const int32_t> CornerFaces() const { return _cornerFace; }
    // The numbers of the edges starting at position `p`, in the order of positionVertices and
    // vertexEdges. Needs InitHelpers.
    std::span<const int32_t> PositionCorners(int32_t p) const { return _positionCorners[p]; }

    // The triangle fans of `faces`, in order, as one list of three vertex indices per triangle.
    static std::vector<int32_t> FacesToTriangles(const FaceList& faces);

    // A new engine mesh with this mesh's name, per-vertex channels and triangulated submeshes.
    Mesh ConvertToMesh() const;

    // The weighted mean of `ps`, with weight 1 each when `weights` is empty.
    static glm::vec3 AverageVectors(std::span<const glm::vec3> ps, std::span<const float> weights = {});
    // The weighted mean of `vs` over the channels of `mask` this mesh has: positions and texture
    // coordinates averaged, normal and tangent normalised; posIndex is -1.
    Vertex Average(std::span<const Vertex> vs, VertexContent mask = VertexContent::full,
                   std::span<const float> weights = {}) const;
    // Replaces per-vertex normals by one smooth normal per position. Needs InitHelpers.
    void MakeNormalPerPosition();

    // Texture-coordinate list `set` (0 to 3): uvs0 to uvs3.
    std::vector<glm::vec2>& UVList(int set);
    // Texture-coordinate list `set` (0 to 3): uvs0 to uvs3.
    const std::vector<glm::vec2>& UVList(int set) const;

    // `v` divided by its length, or the zero vector when that length is 0.00001 or less.
    static glm::vec3 Normalized(glm::vec3 v);

private:
    static VertexContent GetMeshVertexContent(const Mesh& mesh);
    static Vertex AverageVertices(std::span<const Vertex> vs, VertexContent c,
                                  std::span<const float> weights);
    static FaceList TrianglesToFaces(const std::vector<int32_t>& triangles);
    static std::optional<FaceList> MakeQuadFaces(const std::vector<int32_t>& ts);
    static FaceList MakeTriangleFaces(const std::vector<int32_t>& ts);
    static const std::vector<QuadVariant>& QuadVariants();
    static std::vector<QuadVariant> GetQuadVariants();

    void BuildVertexEdges();
    void BuildPositionVertices();
    void BuildPositionCorners();
    void FindNeighbors();

    bool _helpersInited = false;
    bool _hasVertexList = false;
    std::vector<int32_t> _cornerBase;       // per submesh, the number of corners of all submeshes before it
    std::vector<int32_t> _faceBase;         // per submesh, the number of faces of all submeshes before it
    std::vector<int32_t> _edgeEnds;         // per edge in IterAllEdges order, its end vertex
    std::vector<int32_t> _neighborCorners;  // per edge in IterAllEdges order, its neighbour's number or -1
    std::vector<int32_t> _cornerFace;       // per edge in IterAllEdges order, its face's number
    JaggedArray<int32_t> _positionCorners;  // per position, the numbers of the edges starting there
};

}  // namespace Kelda
