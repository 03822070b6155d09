#include "mesh/CatmullClark.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "mesh/VertexContentMethods.h"
#include "platform/mesh/Mesh.h"

namespace Kelda {

namespace {

using Boundary = CatmullClark::Options::BoundaryInterpolation;
using VCM = VertexContentMethods;

constexpr std::array<float, 3> edgePointWeights = {2.0f, 1.0f, 1.0f};

// The working arrays of one step, kept from step to step (per thread) so that a step over a small
// mesh reuses the memory of the one before instead of asking the system for it again.
struct StepBuffers {
    std::vector<EdgeType> types;        // per old edge
    std::vector<int32_t> starts;        // per old edge, its start vertex, when there are several submeshes
    std::vector<int32_t> faceStarts;    // per old face and one past the last, its first edge
    std::vector<int32_t> edgeVertex;    // per old edge, the vertex registered for its edge point, or -1
    std::vector<char> registered;       // per old edge, whether a point will be registered for it
    std::vector<int32_t> edgePointOf;   // per old edge, the position of the point it registered
    std::vector<glm::vec3> midNormals;  // per edge point, the mean normal of its edge's ends
    std::vector<int32_t> ev;            // per corner of the face being split, its edge point's vertex
};

StepBuffers& Buffers() {
    thread_local StepBuffers buffers;
    return buffers;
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
    StepBuffers& buffers = Buffers();
    const VertexContent content = mesh.content;
    const bool hasNormal = VCM::HasNormal(content);
    const bool hasTangent = VCM::HasTangent(content);
    bool hasUV[4];
    for (int set = 0; set < 4; ++set) {
        hasUV[set] = VCM::HasUV(content, set);
    }

    // every old edge and face by its number in walk order
    const std::span<const int32_t> ends = mesh.EdgeEnds();
    const std::span<const int32_t> neighbors = mesh.NeighborCorners();
    const std::span<const int32_t> cornerFaces = mesh.CornerFaces();
    const auto corners = static_cast<int32_t>(ends.size());
    int32_t faceCount = 0;
    for (const Submesh& submesh : mesh.submeshes) {
        faceCount += submesh.faces.Count();
    }
    std::span<const int32_t> starts, faceStarts;
    if (mesh.submeshes.size() == 1) {
        starts = mesh.submeshes[0].faces.AllIndices();
        faceStarts = mesh.submeshes[0].faces.Starts();
    } else {
        buffers.starts.clear();
        buffers.faceStarts.assign(1, 0);
        for (const Submesh& submesh : mesh.submeshes) {
            const int32_t base = static_cast<int32_t>(buffers.starts.size());
            std::span<const int32_t> indices = submesh.faces.AllIndices();
            buffers.starts.insert(buffers.starts.end(), indices.begin(), indices.end());
            std::span<const int32_t> local = submesh.faces.Starts();
            for (size_t f = 1; f < local.size(); ++f) {
                buffers.faceStarts.push_back(base + local[f]);
            }
        }
        starts = buffers.starts;
        faceStarts = buffers.faceStarts;
    }

    // edge types: of the two halves of a shared edge, the one starting at the larger vertex is back
    std::vector<EdgeType>& types = buffers.types;
    types.resize(corners);
    int32_t edgePoints = 0, seams = 0;
    for (int32_t c = 0; c < corners; ++c) {
        const int32_t n = neighbors[c];
        EdgeType type = EdgeType::boundary;
        if (n >= 0) {
            const int32_t e0 = starts[c], m0 = starts[n];
            type = e0 > m0 ? EdgeType::back
                           : static_cast<EdgeType>((e0 != ends[n] ? 1 : 0) + (ends[c] != m0 ? 2 : 0));
        }
        types[c] = type;
        edgePoints += type != EdgeType::back;
        seams += type != EdgeType::back && type != EdgeType::boundary && type != EdgeType::solid;
    }

    // every edge finds its point before anything is built: a back half takes the point of its solid
    // front half, or the one a seam registers for it; where more than two faces meet at an edge, or an
    // edge starts and ends on one position, some half finds none, and the mesh is refused whole
    {
        std::vector<char>& registered = buffers.registered;
        registered.assign(corners, 0);
        for (int32_t c = 0; c < corners; ++c) {
            if (types[c] != EdgeType::back) {
                registered[c] = 1;
                if (types[c] != EdgeType::boundary && types[c] != EdgeType::solid) {
                    registered[neighbors[c]] = 1;
                }
            }
        }
        for (int32_t c = 0; c < corners; ++c) {
            const int32_t owner =
                types[c] == EdgeType::back && types[neighbors[c]] == EdgeType::solid ? neighbors[c] : c;
            if (!registered[owner]) {
                int32_t s = 0, f = cornerFaces[c];
                while (s + 1 < static_cast<int32_t>(mesh.submeshes.size()) &&
                       f >= mesh.submeshes[s].faces.Count()) {
                    f -= mesh.submeshes[s].faces.Count();
                    ++s;
                }
                throw std::out_of_range(
                    "CatmullClark::Subdivide: mesh \"" + mesh.name + "\": face " + std::to_string(f) +
                    " in submesh " + std::to_string(s) +
                    ": more than two faces meet at one of its edges, or the edge starts and "
                    "ends on one position");
            }
        }
    }

    // the new mesh, with every list at its final length
    const auto oldPositions = static_cast<int32_t>(mesh.positions.size());
    const auto oldVertices = static_cast<int32_t>(mesh.posIndices.size());
    // Counts are 32-bit; a mesh whose result would not fit is refused rather than wrapped.
    const int64_t largest =
        std::max(int64_t{oldPositions} + faceCount + edgePoints,
                 std::max(int64_t{oldVertices} + faceCount + edgePoints + seams, int64_t{4} * corners));
    if (largest > std::numeric_limits<int32_t>::max()) {
        throw std::length_error("CatmullClark::Subdivide: the result of " + std::to_string(faceCount) +
                                " faces would have more than 2^31 entries");
    }
    MeshX result;
    result.name = mesh.name + "/s";
    result.content = content;
    result.normalPerPosition = true;
    result.StartBuilding();
    const int32_t positionCount = oldPositions + faceCount + edgePoints;
    const int32_t vertexCount = oldVertices + faceCount + edgePoints + seams;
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

    // The midpoint recorded for an edge is that edge's own: its position is worked out again
    // wherever it is read, its normal, dearer to work out, is kept per edge point.
    auto midPosition = [&](int32_t c) { return Mean2(P[pos[starts[c]]], P[pos[ends[c]]]); };
    auto computeMidNormal = [&](int32_t c) { return Direction2(N[pos[starts[c]]], N[pos[ends[c]]]); };
    const int32_t firstEdgePoint = oldPositions + faceCount;
    std::vector<int32_t>& edgePointOf = buffers.edgePointOf;
    std::vector<glm::vec3>& midNormals = buffers.midNormals;
    if (hasNormal) {
        edgePointOf.resize(corners);
        midNormals.resize(edgePoints);
    }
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
    for (int32_t g = 0; g < faceCount; ++g) {
        std::span<const int32_t> face = starts.subspan(faceStarts[g], faceStarts[g + 1] - faceStarts[g]);
        glm::vec3 sumPosition(0.0f);
        float total = 0.0f;
        for (int32_t v : face) {
            sumPosition += P[pos[v]];
            total += 1.0f;
        }
        const int32_t p = oldPositions + g, vi = oldVertices + g;
        rp[p] = Divided(sumPosition, total);
        rpi[vi] = p;
        if (hasNormal) {
            glm::vec3 sumNormal(0.0f);
            for (int32_t v : face) {
                sumNormal += N[pos[v]];
            }
            rn[p] = MeshX::Normalized(sumNormal);
        }
        if (hasTangent) {
            glm::vec3 sumTangent(0.0f);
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
    }

    // Edge points. Every point is registered under the number of the edge it belongs to, which is
    // what its key names: a later registration for the same edge replaces an earlier one.
    std::vector<int32_t>& edgeVertex = buffers.edgeVertex;
    edgeVertex.assign(corners, -1);
    {
        int32_t nextPosition = firstEdgePoint, nextVertex = oldVertices + faceCount;
        for (int32_t c = 0; c < corners; ++c) {
            const EdgeType type = types[c];
            if (type == EdgeType::back) {
                continue;
            }
            const int32_t a = starts[c], b = ends[c];
            const int32_t p = nextPosition++, vi = nextVertex++;
            rpi[vi] = p;
            edgeVertex[c] = vi;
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
            const int32_t nc = neighbors[c];
            const int32_t g1 = cornerFaces[c], g2 = cornerFaces[nc];
            const int32_t p1 = oldPositions + g1, p2 = oldPositions + g2;
            rp[p] = Divided(Sum211(midP, rp[p1], rp[p2]), edgePointTotal);
            if (hasNormal) {
                rn[p] = MeshX::Normalized(Sum211(midNormal(c), rn[p1], rn[p2]));
            }
            if (type == EdgeType::solid) {
                // every channel blended, the per-vertex ones with the face points' own
                const int32_t v1 = oldVertices + g1, v2 = oldVertices + g2;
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
            setVertexMidpoint(v2, starts[nc], ends[nc]);
            edgeVertex[nc] = v2;
        }
    }

    // vertex points
    // The edge one corner back from edge `c` in its face: the one that ends where `c` starts.
    auto previousOf = [&](int32_t c) {
        const int32_t g = cornerFaces[c];
        return c == faceStarts[g] ? faceStarts[g + 1] - 1 : c - 1;
    };
    for (int32_t p = 0; p < oldPositions; ++p) {
        // every face corner at the point, and the edges leaving and reaching it there
        const std::span<const int32_t> all = mesh.PositionCorners(p);
        bool onBoundary = false;
        for (int32_t c : all) {
            onBoundary =
                onBoundary || types[c] == EdgeType::boundary || types[previousOf(c)] == EdgeType::boundary;
        }
        const glm::vec3 oldP = P[p];
        const glm::vec3 oldN = hasNormal ? N[p] : glm::vec3(0.0f);
        glm::vec3 movedP, movedN(0.0f);
        if (all.empty()) {
            // A position no face uses has nothing to move towards; it stays where it is.
            movedP = oldP;
            movedN = oldN;
        } else if (!onBoundary) {
            // (F + 2R + (k - 3)P) / k over the k face corners at the point, R over the inner edges
            // met corner by corner (the leaving one first), each shared edge through its front half
            glm::vec3 sumR(0.0f), sumF(0.0f);
            float totalR = 0.0f, totalF = 0.0f;
            for (int32_t c : all) {
                for (int32_t h : {c, previousOf(c)}) {
                    if (types[h] != EdgeType::back) {
                        sumR += midPosition(h);
                        totalR += 1.0f;
                    }
                }
            }
            for (int32_t c : all) {
                sumF += rp[oldPositions + cornerFaces[c]];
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
                glm::vec3 sumRN(0.0f), sumFN(0.0f);
                for (int32_t c : all) {
                    for (int32_t h : {c, previousOf(c)}) {
                        if (types[h] != EdgeType::back) {
                            sumRN += midNormal(h);
                        }
                    }
                }
                for (int32_t c : all) {
                    sumFN += rn[oldPositions + cornerFaces[c]];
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
            sumN += oldN;
            for (int32_t c : all) {
                for (int32_t h : {c, previousOf(c)}) {
                    if (types[h] == EdgeType::boundary) {
                        sum += midPosition(h);
                        total += 1.0f;
                        if (hasNormal) {
                            sumN += midNormal(h);
                        }
                    }
                }
            }
            movedP = Divided(sum, total);
            if (hasNormal) {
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
    std::vector<int32_t>& ev = buffers.ev;
    int32_t g = 0;
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const FaceList& faces = mesh.submeshes[s].faces;
        std::span<int32_t> quads = result.submeshes[s].faces.AddQuads(faces.CornerCount());
        int32_t* quad = quads.data();
        for (int32_t fi = 0; fi < faces.Count(); ++fi, ++g) {
            const int32_t first = faceStarts[g];
            const int32_t n = faceStarts[g + 1] - first;
            const int32_t fpv = oldVertices + g;
            ev.resize(n);
            for (int32_t i = 0; i < n; ++i) {
                int32_t c = first + i;
                // only the front half of a solid pair registered a point
                if (types[c] == EdgeType::back && types[neighbors[c]] == EdgeType::solid) {
                    c = neighbors[c];
                }
                if (edgeVertex[c] < 0) {
                    // Where more than two faces meet at an edge, or an edge runs between two vertices
                    // on one position, the halves can pair up so that none registered this one's point.
                    throw std::out_of_range(
                        "CatmullClark::Subdivide: corner " + std::to_string(i) + " of face " +
                        std::to_string(fi) + " in submesh " + std::to_string(s) +
                        " has no edge point: more than two faces meet at its edge, or it starts and ends on "
                        "one position");
                }
                ev[i] = edgeVertex[c];
            }
            for (int32_t i = 0; i < n; ++i, quad += 4) {
                const int32_t r = n == 4 ? i : 0;
                quad[r] = starts[first + i];
                quad[(r + 1) % 4] = ev[i];
                quad[(r + 2) % 4] = fpv;
                quad[(r + 3) % 4] = ev[i == 0 ? n - 1 : i - 1];
            }
        }
    }

    result.FinishBuilding();
    return result;
}

double CatmullClark::EstimateBytes(MeshX& mesh, int32_t iterations) {
    if (iterations <= 0) {
        return 0.0;
    }
    if (!mesh.helpersInited()) {
        mesh.InitHelpers();
    }
    // counts of the mesh about to be split: positions, vertices, faces, corners, edge points (one
    // per shared pair and per boundary edge) and seams
    double p = static_cast<double>(mesh.positions.size()), v = static_cast<double>(mesh.posIndices.size());
    double f = 0.0, c = 0.0, e = 0.0, seams = 0.0;
    std::vector<int32_t> starts;
    for (const Submesh& submesh : mesh.submeshes) {
        f += submesh.faces.Count();
        std::span<const int32_t> indices = submesh.faces.AllIndices();
        starts.insert(starts.end(), indices.begin(), indices.end());
    }
    c = static_cast<double>(starts.size());
    const std::span<const int32_t> neighbors = mesh.NeighborCorners();
    for (size_t corner = 0; corner < starts.size(); ++corner) {
        const int32_t n = neighbors[corner];
        if (n < 0) {
            e += 1.0;
        } else if (starts[corner] <= starts[n]) {
            e += 1.0;
            seams += starts[corner] != mesh.EdgeEndOf(n) || mesh.EdgeEndOf(corner) != starts[n] ? 1.0 : 0.0;
        }
    }
    // bytes per position and per vertex of a subdivided mesh, which keeps its normals per position
    const VertexContent content = mesh.content;
    const double perPosition = 12.0 + (VCM::HasNormal(content) ? 12.0 : 0.0);
    double perVertex = 4.0 + (VCM::HasTangent(content) ? 12.0 : 0.0);
    for (int set = 0; set < 4; ++set) {
        perVertex += VCM::HasUV(content, set) ? 8.0 : 0.0;
    }
    auto meshBytes = [&](double positions, double vertices, double faces, double corners) {
        return positions * perPosition + vertices * perVertex + 4.0 * (faces + corners);
    };
    // the tables of a mesh being split (vertex edges, edge ends, neighbours, faces, position corners
    // and the working arrays, per edge; the position and vertex rows) and its edge-point normals
    auto tableBytes = [&](double positions, double vertices, double faces, double corners,
                          double edgePoints) {
        return 41.0 * corners + 8.0 * (positions + vertices) + 4.0 * faces +
               (VCM::HasNormal(content) ? 12.0 * edgePoints + 4.0 * corners : 0.0);
    };
    // Each step holds the mesh it splits, its tables and the mesh it makes; the original stays alive
    // beside them and is not counted here.
    double peak = 0.0, input = 0.0;
    for (int32_t step = 0; step < iterations; ++step) {
        const double p2 = p + f + e, v2 = v + f + e + seams, f2 = c, c2 = 4.0 * c;
        const double output = meshBytes(p2, v2, f2, c2);
        peak = std::max(peak, input + tableBytes(p, v, f, c, e) + output);
        input = output;
        // each edge splits in two and each face corner adds an edge from the face point
        const double e2 = 2.0 * e + c;
        p = p2, v = v2, f = f2, c = c2, e = e2, seams = 2.0 * seams;
    }
    return peak;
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
    std::shared_ptr<MeshX> result = Subdivide(meshX, iterations, options);
    // Points near the float limit average to infinity; a mesh of such points draws as nothing.
    for (size_t p = 0; p < result->positions.size(); ++p) {
        const glm::vec3 v = result->positions[p];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            throw std::domain_error("CatmullClark::Subdivide: mesh \"" + mesh.name +
                                    "\": the result leaves the float range at position " + std::to_string(p));
        }
    }
    return result->ConvertToMesh();
}

}  // namespace Kelda
