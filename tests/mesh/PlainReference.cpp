/*
 * Works out topology, welding and Catmull-Clark subdivision in the most direct way, as a yardstick
 * for faster code. Nested scans replace clever lookups, but the order of results is kept, since
 * comparisons are made entry by entry. Subdivision first builds the tables, then adds face points,
 * edge points and moved old points to a new mesh, and finally joins them into quads. Each stage
 * reads what the earlier ones registered, so their order cannot be changed.
 */
#include "tests/mesh/PlainReference.h"

#include <map>

using namespace Kelda;

namespace PlainReference {

namespace {

// Submeshes in order, then faces in order. Neighbour choice and the numbering of new points both
// follow this sequence.
std::vector<Face> AllFaces(const MeshX& mesh) {
    std::vector<Face> faces;
    for (int32_t s = 0; s < static_cast<int32_t>(mesh.submeshes.size()); ++s) {
        for (int32_t f = 0; f < mesh.submeshes[s].faces.Count(); ++f) {
            faces.push_back({s, f});
        }
    }
    return faces;
}

// Edge i starts at corner i, so a face has as many edges as corners.
std::vector<Edge> AllEdges(const MeshX& mesh) {
    std::vector<Edge> edges;
    for (Face f : AllFaces(mesh)) {
        for (int32_t i = 0; i < static_cast<int32_t>(mesh.GetFaceVertexIndices(f).size()); ++i) {
            edges.push_back({f, i});
        }
    }
    return edges;
}

Edge Neighbor(const Tables& t, Edge e) {
    return t.neighbors[e.face.submesh][e.face.index][e.index];
}

// Finds an edge running the opposite way, from position b to position a. Comparing positions and
// not vertices lets it match across a seam, where the two sides have different vertices. If
// several edges fit, the lowest vertex at b wins, then the earliest face. Without a match the
// result is Edge::Invalid.
Edge FindNeighbor(const MeshX& mesh, const Tables& t, Edge e) {
    auto [s, tt] = mesh.GetEdgeVertexIndices(e);
    int32_t a = mesh.posIndices[s];
    int32_t b = mesh.posIndices[tt];
    for (int32_t w : t.positionVertices[b]) {
        for (Edge f : t.vertexEdges[w]) {
            auto [x, y] = mesh.GetEdgeVertexIndices(f);
            if (mesh.posIndices[y] == a) {
                return f;
            }
        }
    }
    return Edge::Invalid;
}

}  // namespace

Tables InitHelpers(const MeshX& mesh) {
    Tables t;
    t.vertexEdges.resize(mesh.vertexCount());
    for (int32_t v = 0; v < mesh.vertexCount(); ++v) {
        for (Face f : AllFaces(mesh)) {
            // Gives the first corner holding v, so a face that uses a vertex twice still adds only
            // one edge to its row. Faces are visited in order, which keeps the rows sorted.
            int32_t i = MeshX::GetIndexInFace(mesh.GetFaceVertexIndices(f), v);
            if (i >= 0) {
                t.vertexEdges[v].push_back({f, i});
            }
        }
    }
    t.positionVertices.resize(mesh.positions.size());
    for (int32_t p = 0; p < static_cast<int32_t>(mesh.positions.size()); ++p) {
        for (int32_t v = 0; v < mesh.vertexCount(); ++v) {
            if (mesh.posIndices[v] == p) {
                t.positionVertices[p].push_back(v);
            }
        }
    }
    t.neighbors.resize(mesh.submeshes.size());
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const FaceList& faces = mesh.submeshes[s].faces;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            // One slot per edge, all invalid at first; those still invalid at the end are boundary
            // edges.
            t.neighbors[s].emplace_back(faces.Size(f), Edge::Invalid);
        }
    }
    for (Edge e : AllEdges(mesh)) {
        // An edge linked from the other side earlier is not searched again.
        if (Neighbor(t, e).IsValid()) {
            continue;
        }
        Edge n = FindNeighbor(mesh, t, e);
        if (n.IsValid()) {
            t.neighbors[e.face.submesh][e.face.index][e.index] = n;
            // The partner is written even if it already had one. With three edges at the same
            // place, the last to find the partner owns its back link, so links need not be mutual
            // and the order of edges affects the table.
            t.neighbors[n.face.submesh][n.face.index][n.index] = e;
        }
    }
    return t;
}

EdgeType GetEdgeType(const MeshX& mesh, const Tables& t, Edge e) {
    Edge n = Neighbor(t, e);
    if (!n.IsValid()) {
        return EdgeType::boundary;
    }
    auto [e0, e1] = mesh.GetEdgeVertexIndices(e);
    auto [m0, m1] = mesh.GetEdgeVertexIndices(n);
    // Of two linked edges with different start vertices, just the one with the higher start counts
    // as back. The other stands for the pair, so the pair is handled once.
    if (e0 > m0) {
        return EdgeType::back;
    }
    // Opposite edges meet start to end. For 1 to 2 against 2 to 1 the sum is 0; against 2 to 5
    // only the start differs and it is 1. A split end adds 2.
    return static_cast<EdgeType>((e0 != m1 ? 1 : 0) + (e1 != m0 ? 2 : 0));
}

// Tries the positions found so far in order and takes the first equal one, so numbers follow first
// appearance. With == the two zeros are equal, while NaN equals nothing, so each NaN vertex gets a
// position of its own.
void Weld(const Mesh& mesh, std::vector<glm::vec3>& positions, std::vector<int32_t>& posIndices) {
    positions.clear();
    posIndices.clear();
    for (const glm::vec3& p : mesh.Vertices()) {
        int32_t found = -1;
        for (size_t i = 0; i < positions.size() && found < 0; ++i) {
            if (positions[i].x == p.x && positions[i].y == p.y && positions[i].z == p.z) {
                found = static_cast<int32_t>(i);
            }
        }
        if (found < 0) {
            positions.push_back(p);
            found = static_cast<int32_t>(positions.size()) - 1;
        }
        posIndices.push_back(found);
    }
}

// Takes the mesh by value because its normals may be rewritten below. slotKeys selects how faces
// and edges are keyed: by running numbers or by packed indices.
MeshX Subdivide(MeshX mesh, CatmullClark::Options options, bool slotKeys) {
    using Boundary = CatmullClark::Options::BoundaryInterpolation;
    const VertexContent maskPosition = CatmullClark::maskPosition;
    const VertexContent maskVertex = CatmullClark::maskVertex;
    const std::vector<float> weights211 = {2.0f, 1.0f, 1.0f};

    Tables t = InitHelpers(mesh);
    // Normals at the same position are averaged and brought to unit length before anything reads
    // them. The tables built above stay valid, as neither faces nor positions change.
    if (!mesh.normalPerPosition && (mesh.content & VertexContent::normal) != VertexContent::none) {
        std::vector<glm::vec3> perPosition;
        for (size_t p = 0; p < mesh.positions.size(); ++p) {
            std::vector<glm::vec3> ns;
            for (int32_t v : t.positionVertices[p]) {
                ns.push_back(mesh.normals[v]);
            }
            perPosition.push_back(MeshX::Normalized(MeshX::AverageVectors(ns)));
        }
        mesh.normals = perPosition;
        mesh.normalPerPosition = true;
    }

    std::map<std::vector<int32_t>, uint64_t> slots;
    auto faceKey = [&](Face f) -> uint64_t {
        if (slotKeys) {
            // A new key gets the current size as its number, so keys count 0, 1, 2 and so on; a
            // known key keeps its number. Faces use two entries and edges three, so they never
            // meet in the map.
            return slots.emplace(std::vector<int32_t>{f.submesh, f.index}, slots.size()).first->second;
        }
        auto s = static_cast<uint32_t>(f.submesh), fi = static_cast<uint32_t>(f.index);
        // Face keys are odd and edge keys even, which keeps them apart in one map. Face 1 of
        // submesh 0 gives (64 << 1) + 1 = 129, and its edge 2 gives ((64 << 2) ^ 2) << 1 = 516.
        // The fields do not overlap while submesh numbers stay below 64 and edge numbers below 4.
        return ((s ^ (fi << 6)) << 1) + 1;
    };
    auto edgeKey = [&](Edge e) -> uint64_t {
        if (slotKeys) {
            return slots.emplace(std::vector<int32_t>{e.face.submesh, e.face.index, e.index}, slots.size())
                .first->second;
        }
        auto s = static_cast<uint32_t>(e.face.submesh), fi = static_cast<uint32_t>(e.face.index),
             ei = static_cast<uint32_t>(e.index);
        return static_cast<uint32_t>((((s ^ (fi << 6)) << 2) ^ ei) << 1);
    };

    MeshX result;
    result.name = mesh.name + "/s";
    result.content = mesh.content;
    result.normalPerPosition = true;
    result.StartBuilding();
    std::map<uint64_t, int32_t> vertexIndices;
    // Holds plain midpoints before smoothing. The old points need these later, while the result
    // stores the smoothed edge points.
    std::map<uint64_t, Vertex> midpoints;
    // Adds one position and then one vertex per pair linked to it, so the sides of a seam share a
    // place but keep their own attributes. The position must come first, as its index goes into
    // each vertex.
    auto addVertices = [&](const Vertex& position, std::vector<std::pair<Vertex, uint64_t>> pairs) {
        int32_t p = result.AddPosition(position);
        for (auto& [v, key] : pairs) {
            Vertex copy = v;
            copy.posIndex = p;
            vertexIndices[key] = result.AddVertex(copy);
        }
    };
    auto registered = [&](uint64_t key, VertexContent mask) {
        // at() throws for a key that was not registered, so face points must exist before edge
        // points read them.
        return result.GetVertex(vertexIndices.at(key), mask);
    };
    auto edgeVertices = [&](Edge e, VertexContent mask) {
        auto [a, b] = mesh.GetEdgeVertexIndices(e);
        return mesh.Average(std::vector<Vertex>{mesh.GetVertex(a), mesh.GetVertex(b)}, mask);
    };

    // Empty places keep the old position numbers valid in the result. The real values follow once
    // the face and edge points are known.
    for (size_t p = 0; p < mesh.positions.size(); ++p) {
        result.AddPosition(Vertex{});
    }
    for (int32_t i = 0; i < mesh.vertexCount(); ++i) {
        // Old vertices are copied first and keep their numbers, so the corner indices of the old
        // faces can be used directly in the new quads.
        result.AddVertex(mesh.GetVertex(i, maskVertex));
    }
    for (Face f : AllFaces(mesh)) {
        std::span<const int32_t> face = mesh.GetFaceVertexIndices(f);
        Vertex fp = mesh.Average(mesh.GetVertices(face), VertexContent::full);
        addVertices(fp, {{fp, faceKey(f)}});
    }
    for (Edge e : AllEdges(mesh)) {
        EdgeType type = GetEdgeType(mesh, t, e);
        if (type == EdgeType::back) {
            continue;
        }
        Vertex mid = edgeVertices(e, VertexContent::full);
        midpoints[edgeKey(e)] = mid;
        if (type == EdgeType::boundary) {
            addVertices(mid, {{mid, edgeKey(e)}});
            continue;
        }
        Edge n = Neighbor(t, e);
        if (type == EdgeType::solid) {
            // Weights 2, 1, 1 give (2 * mid + F1 + F2) / 4. As mid is half the sum of the two
            // ends, this is the mean of both ends and both face points.
            Vertex ep =
                mesh.Average(std::vector<Vertex>{mid, registered(faceKey(e.face), VertexContent::full),
                                                 registered(faceKey(n.face), VertexContent::full)},
                             VertexContent::full, weights211);
            addVertices(ep, {{ep, edgeKey(e)}});
            continue;
        }
        Vertex mid2 = edgeVertices(n, maskVertex);
        Vertex ep = mesh.Average(std::vector<Vertex>{mid, registered(faceKey(e.face), maskPosition),
                                                     registered(faceKey(n.face), maskPosition)},
                                 maskPosition, weights211);
        // A seam gets one smoothed position but two vertices, each with the attributes of its own
        // side and registered under its own edge.
        addVertices(ep, {{mid, edgeKey(e)}, {mid2, edgeKey(n)}});
    }
    for (int32_t p = 0; p < static_cast<int32_t>(mesh.positions.size()); ++p) {
        std::vector<Edge> all, boundary, inner;
        for (int32_t w : t.positionVertices[p]) {
            for (Edge g : t.vertexEdges[w]) {
                all.push_back(g);
            }
        }
        for (Edge g : all) {
            // At each corner two edges of the face touch the point: the one leaving it and the one
            // before, which arrives. Back edges are left out, so an inner pair is not counted
            // twice.
            for (Edge h : {g, mesh.GetNextInFace(g, -1)}) {
                EdgeType type = GetEdgeType(mesh, t, h);
                if (type == EdgeType::boundary) {
                    boundary.push_back(h);
                } else if (type != EdgeType::back) {
                    inner.push_back(h);
                }
            }
        }
        Vertex P = mesh.GetPosition(p);
        Vertex moved;
        if (all.empty()) {
            // The library keeps a point no face uses in place, where the formula divides by k = 0.
            moved = P;
        } else if (boundary.empty()) {
            std::vector<Vertex> mids, faces;
            for (Edge h : inner) {
                mids.push_back(midpoints.at(edgeKey(h)));
            }
            for (Edge g : all) {
                faces.push_back(registered(faceKey(g.face), maskPosition));
            }
            Vertex R = mesh.Average(mids, maskPosition);
            Vertex F = mesh.Average(faces, maskPosition);
            float k = static_cast<float>(all.size());
            // The weights add up to k, the number of face corners at the point: (F + 2R + (k -
            // 3)P) / k. For k = 4 this gives shares of 1/4, 1/2 and 1/4; for k = 3 the old point
            // drops out.
            moved = mesh.Average(std::vector<Vertex>{F, R, P}, maskPosition,
                                 std::vector<float>{1.0f, 2.0f, k - 3.0f});
        } else if (options.boundaryInterpolation == Boundary::fixBoundaries ||
                   (options.boundaryInterpolation == Boundary::fixCorners && all.size() == 1)) {
            // With fixCorners only a point used by a single face corner stays; other boundary
            // points move.
            moved = P;
        } else {
            std::vector<Vertex> around = {P};
            for (Edge h : boundary) {
                around.push_back(midpoints.at(edgeKey(h)));
            }
            // Face points are ignored on a boundary. With two boundary edges to A and B the result
            // is (4P + A + B) / 6.
            moved = mesh.Average(around, maskPosition);
        }
        // Overwriting in place is harmless to later points, since they read old positions from the
        // input and face points from further along in the result.
        result.SetPosition(p, moved);
    }
    result.submeshes.resize(mesh.submeshes.size());
    for (Face f : AllFaces(mesh)) {
        std::span<const int32_t> cs = mesh.GetFaceVertexIndices(f);
        auto n = static_cast<int32_t>(cs.size());
        int32_t fpv = vertexIndices.at(faceKey(f));
        std::vector<int32_t> ev(n);
        for (int32_t i = 0; i < n; ++i) {
            Edge e{f, i};
            // A solid edge was registered only under its front side, so the back side switches to
            // its neighbour. On a seam each side has its own vertex and keeps its own key.
            if (GetEdgeType(mesh, t, e) == EdgeType::back &&
                GetEdgeType(mesh, t, Neighbor(t, e)) == EdgeType::solid) {
                e = Neighbor(t, e);
            }
            ev[i] = vertexIndices.at(edgeKey(e));
        }
        for (int32_t i = 0; i < n; ++i) {
            // In a four-sided face the old corner i stays at place i of its new quad: for i = 1
            // the quad is ev[0], cs[1], ev[1], fpv. Other faces put the old corner first. Either
            // way the winding is kept and n corners give n quads.
            int32_t r = n == 4 ? i : 0;
            int32_t quad[4];
            quad[r] = cs[i];
            quad[(r + 1) % 4] = ev[i];
            quad[(r + 2) % 4] = fpv;
            // Adding n before the remainder keeps the index from going negative at i = 0, where
            // the previous edge is the last one.
            quad[(r + 3) % 4] = ev[(n + i - 1) % n];
            result.submeshes[f.submesh].faces.Add({quad[0], quad[1], quad[2], quad[3]});
        }
    }
    result.FinishBuilding();
    return result;
}

}  // namespace PlainReference
