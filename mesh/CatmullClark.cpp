#include "mesh/CatmullClark.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "mesh/VertexContentMethods.h"
#include "platform/render/Mesh.h"

namespace Kelda {

namespace {

using Boundary = CatmullClark::Options::BoundaryInterpolation;

constexpr std::array<float, 3> edgePointWeights = {2.0f, 1.0f, 1.0f};

// What one step needs to know about every edge of the old mesh, numbered in walk order.
struct EdgeTables {
    std::vector<Edge> edges;
    std::vector<int32_t> starts;
    std::vector<int32_t> neighbors;  // edge number of the neighbour, or -1
    std::vector<EdgeType> types;
    std::vector<int32_t> faceBase;  // per submesh, the number of faces before it
    int32_t faceCount = 0;
};

EdgeTables BuildEdgeTables(const MeshX& mesh) {
    EdgeTables t;
    t.faceBase.resize(mesh.submeshes.size());
    int32_t corners = 0;
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        t.faceBase[s] = t.faceCount;
        t.faceCount += mesh.submeshes[s].faces.Count();
        corners += mesh.submeshes[s].faces.CornerCount();
    }
    t.edges.reserve(corners);
    t.starts.reserve(corners);
    for (Edge e : mesh.IterAllEdges()) {
        t.edges.push_back(e);
        t.starts.push_back(mesh.GetFaceVertexIndices(e.face)[e.index]);
    }
    t.neighbors.resize(corners);
    t.types.resize(corners);
    for (int32_t c = 0; c < corners; ++c) {
        Edge n = mesh.GetNeighbor(t.edges[c]);
        if (!n.IsValid()) {
            t.neighbors[c] = -1;
            t.types[c] = EdgeType::boundary;
            continue;
        }
        int32_t nc = mesh.CornerOf(n);
        t.neighbors[c] = nc;
        int32_t e0 = t.starts[c], m0 = t.starts[nc];
        int32_t e1 = mesh.EdgeEndOf(c), m1 = mesh.EdgeEndOf(nc);
        t.types[c] =
            e0 > m0 ? EdgeType::back : static_cast<EdgeType>((e0 != m1 ? 1 : 0) + (e1 != m0 ? 2 : 0));
    }
    return t;
}

}  // namespace

uint32_t CatmullClark::GetFacePointKey(int32_t si, int32_t fi) {
    auto s = static_cast<uint32_t>(si), f = static_cast<uint32_t>(fi);
    return ((s ^ (f << keyBitsSubmeshes)) << 1) + 1;
}

uint32_t CatmullClark::GetEdgePointKey(int32_t si, int32_t fi, int32_t ei) {
    auto s = static_cast<uint32_t>(si), f = static_cast<uint32_t>(fi), e = static_cast<uint32_t>(ei);
    return (((s ^ (f << keyBitsSubmeshes)) << 2) ^ e) << 1;
}

bool CatmullClark::KeysAreUnique(const MeshX& mesh) {
    if (mesh.submeshes.size() > static_cast<size_t>(keyMaxSubmeshes)) {
        return false;
    }
    bool small = true;
    for (const Submesh& submesh : mesh.submeshes) {
        const FaceList& faces = submesh.faces;
        if (faces.Count() > keyMaxSubmeshFaces) {
            return false;
        }
        for (int32_t f = 0; f < faces.Count() && small; ++f) {
            small = faces.Size(f) <= 4;
        }
    }
    if (small) {
        return true;
    }
    // Larger faces spill their corner number into the submesh bits; whether that makes two keys
    // meet depends on which faces exist, so look.
    std::vector<uint32_t> keys;
    for (Face f : mesh.IterAllFaces()) {
        keys.push_back(GetFacePointKey(f));
    }
    for (Edge e : mesh.IterAllEdges()) {
        keys.push_back(GetEdgePointKey(e));
    }
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

CatmullClark::MeshVertices::MeshVertices(MeshX& mesh, PointIndexTable vertexIndices)
    : mesh(&mesh), vertexIndices(std::move(vertexIndices)) {}

void CatmullClark::MeshVertices::AddVertices(const Vertex& position,
                                             std::span<const VertexKeyPair> vertexPairs) {
    int32_t p = mesh->AddPosition(position);
    for (const VertexKeyPair& pair : vertexPairs) {
        Vertex v = pair.vertex;
        v.posIndex = p;
        vertexIndices.Set(pair.key, mesh->AddVertex(v));
    }
}

Vertex CatmullClark::MeshVertices::GetVertex(uint32_t key, VertexContent mask) const {
    return mesh->GetVertex(vertexIndices.At(key), mask);
}

MeshX CatmullClark::Subdivide(MeshX& mesh, Options options) {
    // prepare the old mesh
    if (!mesh.helpersInited()) {
        mesh.InitHelpers();
    }
    if (!mesh.normalPerPosition) {
        mesh.MakeNormalPerPosition();
    }
    const EdgeTables t = BuildEdgeTables(mesh);
    auto corners = static_cast<int32_t>(t.edges.size());

    // Beyond the limits of the key fields two points could share a key and one would overwrite the
    // other; such a mesh registers its points by face and corner number instead.
    bool fieldKeys = KeysAreUnique(mesh);
    auto faceKey = [&](Face f) {
        return fieldKeys ? GetFacePointKey(f) : static_cast<uint32_t>(t.faceBase[f.submesh] + f.index);
    };
    auto edgeKey = [&](int32_t c) {
        return fieldKeys ? GetEdgePointKey(t.edges[c]) : static_cast<uint32_t>(t.faceCount + c);
    };

    MeshX result;
    result.name = mesh.name + "/s";
    result.content = mesh.content;
    result.normalPerPosition = true;
    result.StartBuilding();
    MeshVertices points(result, PointIndexTable(mesh, fieldKeys ? PointIndexTable::Keys::fields
                                                                : PointIndexTable::Keys::slots));
    auto oldPositions = static_cast<int32_t>(mesh.positions.size());
    auto oldVertices = static_cast<int32_t>(mesh.posIndices.size());
    result.positions.reserve(static_cast<size_t>(oldPositions) + t.faceCount + corners);
    result.posIndices.reserve(static_cast<size_t>(oldVertices) + t.faceCount +
                              2 * static_cast<size_t>(corners));

    // Keys are unique here, so the midpoint recorded under an edge's key is that edge's own, and
    // it is worked out again wherever it is read.
    auto midpoint = [&](int32_t c, VertexContent mask) {
        std::array<Vertex, 2> ends = {mesh.GetVertex(t.starts[c]), mesh.GetVertex(mesh.EdgeEndOf(c))};
        return mesh.Average(ends, mask);
    };

    // placeholders for the moved old points, then the old vertices
    for (int32_t p = 0; p < oldPositions; ++p) {
        result.AddPosition(Vertex{});
    }
    for (int32_t i = 0; i < oldVertices; ++i) {
        result.AddVertex(mesh.GetVertex(i, maskVertex));
    }

    // face points
    std::vector<Vertex> corner;
    for (Face f : mesh.IterAllFaces()) {
        corner.clear();
        for (int32_t v : mesh.GetFaceVertexIndices(f)) {
            corner.push_back(mesh.GetVertex(v));
        }
        Vertex fp = mesh.Average(corner);
        std::array<MeshVertices::VertexKeyPair, 1> pairs = {Pair(fp, faceKey(f))};
        points.AddVertices(fp, pairs);
    }

    // edge points
    for (int32_t c = 0; c < corners; ++c) {
        EdgeType type = t.types[c];
        if (type == EdgeType::back) {
            continue;
        }
        Vertex mid = midpoint(c, VertexContent::full);
        if (type == EdgeType::boundary) {
            std::array<MeshVertices::VertexKeyPair, 1> pairs = {Pair(mid, edgeKey(c))};
            points.AddVertices(mid, pairs);
            continue;
        }
        int32_t n = t.neighbors[c];
        if (type == EdgeType::solid) {
            std::array<Vertex, 3> around = {mid, points.GetVertex(faceKey(t.edges[c].face)),
                                            points.GetVertex(faceKey(t.edges[n].face))};
            Vertex ep = mesh.Average(around, VertexContent::full, edgePointWeights);
            std::array<MeshVertices::VertexKeyPair, 1> pairs = {Pair(ep, edgeKey(c))};
            points.AddVertices(ep, pairs);
            continue;
        }
        // a seam: one smoothed point, each side with its own midpoint's per-vertex channels
        Vertex mid2 = midpoint(n, maskVertex);
        std::array<Vertex, 3> around = {mid, points.GetVertex(faceKey(t.edges[c].face), maskPosition),
                                        points.GetVertex(faceKey(t.edges[n].face), maskPosition)};
        Vertex ep = mesh.Average(around, maskPosition, edgePointWeights);
        std::array<MeshVertices::VertexKeyPair, 2> pairs = {Pair(mid, edgeKey(c)), Pair(mid2, edgeKey(n))};
        points.AddVertices(ep, pairs);
    }

    // vertex points
    std::vector<int32_t> all, inner, boundary;
    std::vector<Vertex> gathered;
    for (int32_t p = 0; p < oldPositions; ++p) {
        all.clear();
        inner.clear();
        boundary.clear();
        for (int32_t w : mesh.positionVertices[p]) {
            for (const Edge& g : mesh.vertexEdges[w]) {
                all.push_back(mesh.CornerOf(g));
            }
        }
        for (int32_t g : all) {
            int32_t previous = mesh.CornerOf(mesh.GetNextInFace(t.edges[g], -1));
            for (int32_t h : {g, previous}) {
                if (t.types[h] != EdgeType::back) {
                    (t.types[h] == EdgeType::boundary ? boundary : inner).push_back(h);
                }
            }
        }
        Vertex P = mesh.GetPosition(p);
        Vertex moved;
        if (boundary.empty()) {
            gathered.clear();
            for (int32_t h : inner) {
                gathered.push_back(midpoint(h, maskPosition));
            }
            Vertex R = mesh.Average(gathered, maskPosition);
            gathered.clear();
            for (int32_t g : all) {
                gathered.push_back(points.GetVertex(faceKey(t.edges[g].face), maskPosition));
            }
            Vertex F = mesh.Average(gathered, maskPosition);
            auto k = static_cast<float>(all.size());
            std::array<Vertex, 3> blend = {F, R, P};
            std::array<float, 3> weights = {1.0f, 2.0f, k - 3.0f};
            moved = mesh.Average(blend, maskPosition, weights);
        } else if (options.boundaryInterpolation == Boundary::fixBoundaries ||
                   (options.boundaryInterpolation == Boundary::fixCorners && all.size() == 1)) {
            moved = P;
        } else {
            gathered.assign(1, P);
            for (int32_t h : boundary) {
                gathered.push_back(midpoint(h, maskPosition));
            }
            moved = mesh.Average(gathered, maskPosition);
        }
        result.SetPosition(p, moved);
    }

    // faces: n quads per face of n corners, the old corner at the place of its own corner in a quad
    result.submeshes.resize(mesh.submeshes.size());
    std::vector<int32_t> ev;
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const FaceList& faces = mesh.submeshes[s].faces;
        FaceList& children = result.submeshes[s].faces;
        children.Reserve(faces.CornerCount(), 4 * faces.CornerCount());
        for (int32_t fi = 0; fi < faces.Count(); ++fi) {
            Face f{static_cast<int32_t>(s), fi};
            std::span<const int32_t> cs = faces[fi];
            auto n = static_cast<int32_t>(cs.size());
            int32_t fpv = points.vertexIndices.At(faceKey(f));
            int32_t first = mesh.CornerOf(Edge{f, 0});
            ev.resize(n);
            for (int32_t i = 0; i < n; ++i) {
                int32_t c = first + i;
                // only the front half of a solid pair registered a point
                if (t.types[c] == EdgeType::back && t.types[t.neighbors[c]] == EdgeType::solid) {
                    c = t.neighbors[c];
                }
                ev[i] = points.vertexIndices.At(edgeKey(c));
            }
            for (int32_t i = 0; i < n; ++i) {
                int32_t r = n == 4 ? i : 0;
                std::array<int32_t, 4> quad;
                quad[r] = cs[i];
                quad[(r + 1) % 4] = ev[i];
                quad[(r + 2) % 4] = fpv;
                quad[(r + 3) % 4] = ev[(n + i - 1) % n];
                children.Add(quad);
            }
        }
    }

    result.FinishBuilding();
    return result;
}

MeshX CatmullClark::Subdivide(MeshX& mesh) {
    return Subdivide(mesh, Options{});
}

std::shared_ptr<MeshX> CatmullClark::Subdivide(const std::shared_ptr<MeshX>& mesh, int32_t iterations,
                                               Options options) {
    if (iterations <= 0) {
        return mesh;
    }
    std::string name = mesh->name;
    std::shared_ptr<MeshX> current = mesh;
    for (int32_t i = 0; i < iterations; ++i) {
        current = std::make_shared<MeshX>(Subdivide(*current, options));
    }
    current->name = name + "/s" + std::to_string(iterations);
    return current;
}

Mesh CatmullClark::Subdivide(const Mesh& mesh, int32_t iterations, Options options) {
    auto meshX = std::make_shared<MeshX>(mesh);
    return Subdivide(meshX, iterations, options)->ConvertToMesh();
}

}  // namespace Kelda
