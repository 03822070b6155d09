#include "mesh/CatmullClark.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "mesh/VertexContentMethods.h"
#include "platform/render/Mesh.h"

namespace Kelda {

namespace {

using Boundary = CatmullClark::Options::BoundaryInterpolation;
using VCM = VertexContentMethods;

constexpr std::array<float, 3> edgePointWeights = {2.0f, 1.0f, 1.0f};

// What one step needs to know about every edge of the old mesh, numbered in walk order.
struct EdgeTables {
    std::vector<int32_t> starts;     // start vertex
    std::vector<int32_t> neighbors;  // edge number of the neighbour, or -1
    std::vector<EdgeType> types;
    std::vector<int32_t> faceBase;  // per submesh, the number of faces before it
    int32_t faceCount = 0;
    int32_t corners = 0;
};

EdgeTables BuildEdgeTables(const MeshX& mesh) {
    EdgeTables t;
    t.faceBase.resize(mesh.submeshes.size());
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        t.faceBase[s] = t.faceCount;
        t.faceCount += mesh.submeshes[s].faces.Count();
        t.corners += mesh.submeshes[s].faces.CornerCount();
    }
    t.starts.reserve(t.corners);
    for (const Submesh& submesh : mesh.submeshes) {
        std::span<const int32_t> indices = submesh.faces.AllIndices();
        t.starts.insert(t.starts.end(), indices.begin(), indices.end());
    }
    t.neighbors.resize(t.corners);
    t.types.resize(t.corners);
    for (int32_t c = 0; c < t.corners; ++c) {
        Edge n = mesh.NeighborOf(c);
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

// The averages below are those of MeshX::Average written out for fixed counts and weights, term by
// term in the same order from a zero sum, so that every bit of every result is the same.
glm::vec3 Divided(glm::vec3 sum, float total) {
    return glm::vec3(sum.x / total, sum.y / total, sum.z / total);
}

glm::vec2 Divided(glm::vec2 sum, float total) {
    return glm::vec2(sum.x / total, sum.y / total);
}

template <typename V>
V Mean2(const V& a, const V& b) {
    V sum(0.0f);
    sum += a;
    sum += b;
    return Divided(sum, 2.0f);
}

glm::vec3 Direction2(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 sum(0.0f);
    sum += a;
    sum += b;
    return MeshX::Normalized(sum);
}

// The sum of 2a + b + c, the edge point's blend of its midpoint and two face points.
template <typename V>
V Sum211(const V& a, const V& b, const V& c) {
    V sum(0.0f);
    sum += edgePointWeights[0] * a;
    sum += edgePointWeights[1] * b;
    sum += edgePointWeights[2] * c;
    return sum;
}

constexpr float edgePointTotal = ((0.0f + edgePointWeights[0]) + edgePointWeights[1]) + edgePointWeights[2];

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
    const VertexContent content = mesh.content;
    const bool hasNormal = VCM::HasNormal(content);
    const bool hasTangent = VCM::HasTangent(content);
    bool hasUV[4];
    for (int set = 0; set < 4; ++set) {
        hasUV[set] = VCM::HasUV(content, set);
    }

    // Beyond the limits of the key fields two points could share a key and one would overwrite the
    // other; such a mesh registers its points by face and corner number instead.
    const bool fieldKeys = KeysAreUnique(mesh);
    auto faceKey = [&](Face f) {
        return fieldKeys ? GetFacePointKey(f) : static_cast<uint32_t>(t.faceBase[f.submesh] + f.index);
    };
    auto edgeKey = [&](Edge e, int32_t c) {
        return fieldKeys ? GetEdgePointKey(e) : static_cast<uint32_t>(t.faceCount + c);
    };

    // the new mesh, with every list at its final length
    const auto oldPositions = static_cast<int32_t>(mesh.positions.size());
    const auto oldVertices = static_cast<int32_t>(mesh.posIndices.size());
    int32_t edgePoints = 0, seams = 0;
    for (EdgeType type : t.types) {
        edgePoints += type != EdgeType::back;
        seams += type != EdgeType::back && type != EdgeType::boundary && type != EdgeType::solid;
    }
    // Counts are 32-bit; a mesh whose result would not fit is refused rather than wrapped.
    const int64_t largest =
        std::max(int64_t{oldPositions} + t.faceCount + edgePoints,
                 std::max(int64_t{oldVertices} + t.faceCount + edgePoints + seams, int64_t{4} * t.corners));
    if (largest > std::numeric_limits<int32_t>::max()) {
        throw std::length_error("CatmullClark::Subdivide: the result of " + std::to_string(t.faceCount) +
                                " faces would have more than 2^31 entries");
    }
    MeshX result;
    result.name = mesh.name + "/s";
    result.content = content;
    result.normalPerPosition = true;
    result.StartBuilding();
    MeshVertices points(result, PointIndexTable(mesh, fieldKeys ? PointIndexTable::Keys::fields
                                                                : PointIndexTable::Keys::slots));
    const int32_t positionCount = oldPositions + t.faceCount + edgePoints;
    const int32_t vertexCount = oldVertices + t.faceCount + edgePoints + seams;
    result.positions.resize(positionCount);
    result.posIndices.resize(vertexCount);
    if (hasNormal) {
        result.normals.resize(positionCount);
    }
    if (hasTangent) {
        result.tangents.resize(vertexCount);
    }
    for (int set = 0; set < 4; ++set) {
        if (hasUV[set]) {
            result.UVList(set).resize(vertexCount);
        }
    }

    const glm::vec3* P = mesh.positions.data();
    const glm::vec3* N = mesh.normals.data();
    const int32_t* pos = mesh.posIndices.data();
    glm::vec3* rp = result.positions.data();
    glm::vec3* rn = result.normals.data();
    int32_t* rpi = result.posIndices.data();

    // The midpoint recorded under an edge's key is that edge's own (keys are unique here): its
    // position is worked out again wherever it is read, its normal, dearer to work out, is kept per
    // edge point.
    auto midPosition = [&](int32_t c) { return Mean2(P[pos[t.starts[c]]], P[pos[mesh.EdgeEndOf(c)]]); };
    auto computeMidNormal = [&](int32_t c) {
        return Direction2(N[pos[t.starts[c]]], N[pos[mesh.EdgeEndOf(c)]]);
    };
    const int32_t firstEdgePoint = oldPositions + t.faceCount;
    std::vector<int32_t> edgePointOf(hasNormal ? t.corners : 0);  // position of the edge's point
    std::vector<glm::vec3> midNormals(hasNormal ? edgePoints : 0);
    auto midNormal = [&](int32_t c) { return midNormals[edgePointOf[c] - firstEdgePoint]; };
    // Writes the per-vertex channels of vertex `v` as the mean of old vertices `a` and `b`.
    auto setVertexMidpoint = [&](int32_t v, int32_t a, int32_t b) {
        if (hasTangent) {
            result.tangents[v] = Direction2(mesh.tangents[a], mesh.tangents[b]);
        }
        for (int set = 0; set < 4; ++set) {
            if (hasUV[set]) {
                const std::vector<glm::vec2>& uvs = mesh.UVList(set);
                result.UVList(set)[v] = Mean2(uvs[a], uvs[b]);
            }
        }
    };

    // the moved old points come later; the old vertices keep their numbers and per-vertex channels
    std::copy(mesh.posIndices.begin(), mesh.posIndices.end(), result.posIndices.begin());
    if (hasTangent) {
        std::copy(mesh.tangents.begin(), mesh.tangents.end(), result.tangents.begin());
    }
    for (int set = 0; set < 4; ++set) {
        if (hasUV[set]) {
            std::copy(mesh.UVList(set).begin(), mesh.UVList(set).end(), result.UVList(set).begin());
        }
    }

    // face points: face g gets position oldPositions + g and vertex oldVertices + g
    {
        int32_t g = 0;
        for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
            const FaceList& faces = mesh.submeshes[s].faces;
            for (int32_t f = 0; f < faces.Count(); ++f, ++g) {
                std::span<const int32_t> face = faces[f];
                glm::vec3 sumPosition(0.0f), sumNormal(0.0f), sumTangent(0.0f);
                float total = 0.0f;
                for (int32_t v : face) {
                    sumPosition += P[pos[v]];
                    total += 1.0f;
                }
                const int32_t p = oldPositions + g, vi = oldVertices + g;
                rp[p] = Divided(sumPosition, total);
                if (hasNormal) {
                    for (int32_t v : face) {
                        sumNormal += N[pos[v]];
                    }
                    rn[p] = MeshX::Normalized(sumNormal);
                }
                if (hasTangent) {
                    for (int32_t v : face) {
                        sumTangent += mesh.tangents[v];
                    }
                    result.tangents[vi] = MeshX::Normalized(sumTangent);
                }
                for (int set = 0; set < 4; ++set) {
                    if (hasUV[set]) {
                        const std::vector<glm::vec2>& uvs = mesh.UVList(set);
                        glm::vec2 sum(0.0f);
                        for (int32_t v : face) {
                            sum += uvs[v];
                        }
                        result.UVList(set)[vi] = Divided(sum, total);
                    }
                }
                rpi[vi] = p;
                points.vertexIndices.Set(faceKey(Face{static_cast<int32_t>(s), f}), vi);
            }
        }
    }
    // Until the faces are put together the face point of face g is read where it was written: face
    // keys are all distinct and each is registered once, so its vertex is always oldVertices + g.
    auto faceOf = [&](Edge e) { return t.faceBase[e.face.submesh] + e.face.index; };

    // edge points
    {
        int32_t nextPosition = firstEdgePoint, nextVertex = oldVertices + t.faceCount;
        int32_t c = 0, g = 0;
        for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
            const FaceList& faces = mesh.submeshes[s].faces;
            for (int32_t f = 0; f < faces.Count(); ++f, ++g) {
                for (int32_t i = 0; i < faces.Size(f); ++i, ++c) {
                    const EdgeType type = t.types[c];
                    if (type == EdgeType::back) {
                        continue;
                    }
                    const Edge e{Face{static_cast<int32_t>(s), f}, i};
                    const int32_t a = t.starts[c], b = mesh.EdgeEndOf(c);
                    const int32_t p = nextPosition++, vi = nextVertex++;
                    rpi[vi] = p;
                    points.vertexIndices.Set(edgeKey(e, c), vi);
                    const glm::vec3 midP = midPosition(c);
                    if (hasNormal) {
                        edgePointOf[c] = p;
                        midNormals[p - firstEdgePoint] = computeMidNormal(c);
                    }
                    if (type == EdgeType::boundary) {
                        rp[p] = midP;
                        if (hasNormal) {
                            rn[p] = midNormal(c);
                        }
                        setVertexMidpoint(vi, a, b);
                        continue;
                    }
                    const Edge n = mesh.NeighborOf(c);
                    const int32_t nc = t.neighbors[c];
                    const int32_t p1 = oldPositions + g, p2 = oldPositions + faceOf(n);
                    rp[p] = Divided(Sum211(midP, rp[p1], rp[p2]), edgePointTotal);
                    if (hasNormal) {
                        rn[p] = MeshX::Normalized(Sum211(midNormal(c), rn[p1], rn[p2]));
                    }
                    if (type == EdgeType::solid) {
                        // every channel blended, the per-vertex ones with the face points' own
                        const int32_t v1 = oldVertices + g, v2 = oldVertices + faceOf(n);
                        if (hasTangent) {
                            glm::vec3 midT = Direction2(mesh.tangents[a], mesh.tangents[b]);
                            result.tangents[vi] =
                                MeshX::Normalized(Sum211(midT, result.tangents[v1], result.tangents[v2]));
                        }
                        for (int set = 0; set < 4; ++set) {
                            if (hasUV[set]) {
                                std::vector<glm::vec2>& uvs = result.UVList(set);
                                glm::vec2 midU = Mean2(mesh.UVList(set)[a], mesh.UVList(set)[b]);
                                uvs[vi] = Divided(Sum211(midU, uvs[v1], uvs[v2]), edgePointTotal);
                            }
                        }
                        continue;
                    }
                    // a seam: one smoothed point, each side with its own midpoint's per-vertex channels
                    setVertexMidpoint(vi, a, b);
                    const int32_t v2 = nextVertex++;
                    rpi[v2] = p;
                    setVertexMidpoint(v2, t.starts[nc], mesh.EdgeEndOf(nc));
                    points.vertexIndices.Set(edgeKey(n, nc), v2);
                }
            }
        }
    }

    // vertex points
    std::vector<Edge> all;
    std::vector<int32_t> inner, boundary;
    for (int32_t p = 0; p < oldPositions; ++p) {
        all.clear();
        inner.clear();
        boundary.clear();
        for (int32_t w : mesh.positionVertices[p]) {
            std::span<const Edge> edges = mesh.vertexEdges[w];
            all.insert(all.end(), edges.begin(), edges.end());
        }
        for (const Edge& g : all) {
            const int32_t c = mesh.CornerOf(g);
            const int32_t size = mesh.submeshes[g.face.submesh].faces.Size(g.face.index);
            const int32_t previous = c - g.index + (g.index - 1 + size) % size;
            for (int32_t h : {c, previous}) {
                if (t.types[h] != EdgeType::back) {
                    (t.types[h] == EdgeType::boundary ? boundary : inner).push_back(h);
                }
            }
        }
        const glm::vec3 oldP = P[p];
        const glm::vec3 oldN = hasNormal ? N[p] : glm::vec3(0.0f);
        glm::vec3 movedP, movedN(0.0f);
        if (all.empty()) {
            // A position no face uses has nothing to move towards; it stays where it is.
            movedP = oldP;
            movedN = oldN;
        } else if (boundary.empty()) {
            // (F + 2R + (k - 3)P) / k over the k face corners at the point
            glm::vec3 sumR(0.0f), sumRN(0.0f), sumF(0.0f), sumFN(0.0f);
            float totalR = 0.0f, totalF = 0.0f;
            for (int32_t h : inner) {
                sumR += midPosition(h);
                totalR += 1.0f;
            }
            for (const Edge& g : all) {
                sumF += rp[oldPositions + faceOf(g)];
                totalF += 1.0f;
            }
            const float k = static_cast<float>(all.size());
            const float weights[3] = {1.0f, 2.0f, k - 3.0f};
            const float total = ((0.0f + weights[0]) + weights[1]) + weights[2];
            glm::vec3 sum(0.0f);
            sum += weights[0] * Divided(sumF, totalF);
            sum += weights[1] * Divided(sumR, totalR);
            sum += weights[2] * oldP;
            movedP = Divided(sum, total);
            if (hasNormal) {
                for (int32_t h : inner) {
                    sumRN += midNormal(h);
                }
                for (const Edge& g : all) {
                    sumFN += rn[oldPositions + faceOf(g)];
                }
                glm::vec3 sumN(0.0f);
                sumN += weights[0] * MeshX::Normalized(sumFN);
                sumN += weights[1] * MeshX::Normalized(sumRN);
                sumN += weights[2] * oldN;
                movedN = MeshX::Normalized(sumN);
            }
        } else if (options.boundaryInterpolation == Boundary::fixBoundaries ||
                   (options.boundaryInterpolation == Boundary::fixCorners && all.size() == 1)) {
            movedP = oldP;
            movedN = oldN;
        } else {
            // the plain mean of the point and the midpoints of its boundary edges
            glm::vec3 sum(0.0f), sumN(0.0f);
            float total = 0.0f;
            sum += oldP;
            total += 1.0f;
            for (int32_t h : boundary) {
                sum += midPosition(h);
                total += 1.0f;
            }
            movedP = Divided(sum, total);
            if (hasNormal) {
                sumN += oldN;
                for (int32_t h : boundary) {
                    sumN += midNormal(h);
                }
                movedN = MeshX::Normalized(sumN);
            }
        }
        rp[p] = movedP;
        if (hasNormal) {
            rn[p] = movedN;
        }
    }

    // faces: n quads per face of n corners, the old corner at the place of its own corner in a quad
    result.submeshes.resize(mesh.submeshes.size());
    std::vector<int32_t> ev;
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const FaceList& faces = mesh.submeshes[s].faces;
        FaceList& children = result.submeshes[s].faces;
        children.Reserve(faces.CornerCount(), 4 * faces.CornerCount());
        for (int32_t fi = 0; fi < faces.Count(); ++fi) {
            const Face f{static_cast<int32_t>(s), fi};
            std::span<const int32_t> cs = faces[fi];
            const auto n = static_cast<int32_t>(cs.size());
            const int32_t fpv = points.vertexIndices.At(faceKey(f));
            const int32_t first = mesh.CornerOf(Edge{f, 0});
            ev.resize(n);
            for (int32_t i = 0; i < n; ++i) {
                Edge e{f, i};
                int32_t c = first + i;
                // only the front half of a solid pair registered a point
                if (t.types[c] == EdgeType::back && t.types[t.neighbors[c]] == EdgeType::solid) {
                    e = mesh.NeighborOf(c);
                    c = t.neighbors[c];
                }
                const uint32_t key = edgeKey(e, c);
                if (!points.vertexIndices.Contains(key)) {
                    // Where more than two faces meet at an edge, or an edge runs between two vertices
                    // on one position, the halves can pair up so that none registered this one's point.
                    throw std::out_of_range(
                        "CatmullClark::Subdivide: corner " + std::to_string(i) + " of face " +
                        std::to_string(fi) + " in submesh " + std::to_string(s) +
                        " has no edge point: more than two faces meet at its edge, or it starts and ends on "
                        "one position");
                }
                ev[i] = points.vertexIndices.At(key);
            }
            for (int32_t i = 0; i < n; ++i) {
                const int32_t r = n == 4 ? i : 0;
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
