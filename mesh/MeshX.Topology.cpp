#include <algorithm>
#include <unordered_map>

#include "mesh/MeshX.h"

namespace Kelda {

namespace {

// Faces up to this size look for an earlier occurrence of a vertex by scanning; larger ones use a
// table, so a huge polygon does not cost the square of its size.
constexpr int32_t smallFace = 8;

// Working arrays of table building, kept (per thread) from one mesh to the next so that small meshes
// reuse their memory instead of asking the system for it each time.
struct TableScratch {
    std::vector<uint8_t> first;      // per edge, whether its vertex occurs there first in its face
    std::vector<int32_t> seenAt;     // per vertex, its first corner in the large face being read, or -1
    std::vector<uint8_t> hubListed;  // per position, whether its edges are in the table of hubs
};

TableScratch& Scratch() {
    thread_local TableScratch scratch;
    return scratch;
}

}  // namespace

MeshX::FaceWalk::Iterator::Iterator(const MeshX* mesh, Face face) : _mesh(mesh), _face(face) {
    SkipEmpty();
}

void MeshX::FaceWalk::Iterator::SkipEmpty() {
    const auto& submeshes = _mesh->submeshes;
    while (_face.submesh < static_cast<int32_t>(submeshes.size()) &&
           _face.index >= submeshes[_face.submesh].faces.Count()) {
        ++_face.submesh;
        _face.index = 0;
    }
}

MeshX::FaceWalk::Iterator& MeshX::FaceWalk::Iterator::operator++() {
    ++_face.index;
    SkipEmpty();
    return *this;
}

MeshX::FaceWalk::Iterator MeshX::FaceWalk::begin() const {
    return Iterator(_mesh, Face{0, 0});
}

MeshX::FaceWalk::Iterator MeshX::FaceWalk::end() const {
    return Iterator(_mesh, Face{static_cast<int32_t>(_mesh->submeshes.size()), 0});
}

MeshX::EdgeWalk::Iterator::Iterator(const MeshX* mesh, FaceWalk::Iterator face) : _mesh(mesh), _face(face) {
    FaceWalk::Iterator end = FaceWalk(_mesh).end();
    while (!(_face == end) && _mesh->GetFaceVertexIndices(*_face).empty()) {
        ++_face;
    }
}

MeshX::EdgeWalk::Iterator& MeshX::EdgeWalk::Iterator::operator++() {
    ++_corner;
    FaceWalk::Iterator end = FaceWalk(_mesh).end();
    while (!(_face == end) && _corner >= static_cast<int32_t>(_mesh->GetFaceVertexIndices(*_face).size())) {
        ++_face;
        _corner = 0;
    }
    return *this;
}

MeshX::EdgeWalk::Iterator MeshX::EdgeWalk::begin() const {
    return Iterator(_mesh, FaceWalk(_mesh).begin());
}

MeshX::EdgeWalk::Iterator MeshX::EdgeWalk::end() const {
    return Iterator(_mesh, FaceWalk(_mesh).end());
}

int32_t MeshX::GetIndexInFace(std::span<const int32_t> face, int32_t v) {
    auto found = std::find(face.begin(), face.end(), v);
    return found == face.end() ? -1 : static_cast<int32_t>(found - face.begin());
}

int32_t MeshX::GetNextInFace(std::span<const int32_t> face, int32_t v, int32_t shift) {
    auto n = static_cast<int32_t>(face.size());
    return face[(GetIndexInFace(face, v) + shift + n) % n];
}

Edge MeshX::GetNextInFace(Edge edge, int32_t shift) const {
    auto n = static_cast<int32_t>(GetFaceVertexIndices(edge.face).size());
    return Edge{edge.face, (edge.index + shift + n) % n};
}

std::array<int32_t, 2> MeshX::GetEdgeVertexIndices(Edge e) const {
    std::span<const int32_t> face = GetFaceVertexIndices(e.face);
    int32_t v = face[e.index];
    return {v, GetNextInFace(face, v, 1)};
}

void MeshX::InitHelpers() {
    // number every edge and face in walk order
    _cornerBase.resize(submeshes.size());
    _faceBase.resize(submeshes.size());
    int32_t corners = 0, faceCount = 0;
    for (size_t s = 0; s < submeshes.size(); ++s) {
        _cornerBase[s] = corners;
        _faceBase[s] = faceCount;
        corners += submeshes[s].faces.CornerCount();
        faceCount += submeshes[s].faces.Count();
    }

    BuildVertexEdges();
    BuildPositionVertices();
    BuildPositionCorners();
    FindNeighbors();
    _helpersInited = true;
}

void MeshX::BuildVertexEdges() {
    // A vertex met twice in one face counts once, at its first corner; its end vertex follows that
    // first corner too, which is where GetEdgeVertexIndices looks.
    const int32_t corners =
        _cornerBase.empty() ? 0 : _cornerBase.back() + submeshes.back().faces.CornerCount();
    std::vector<uint8_t>& first = Scratch().first;
    first.resize(corners);
    _edgeEnds.resize(corners);
    _cornerFace.resize(corners);
    std::vector<int32_t>& seenAt = Scratch().seenAt;
    bool seenReady = false;
    vertexEdges.Reset(static_cast<int32_t>(posIndices.size()));
    int32_t c = 0, g = 0;
    for (const Submesh& submesh : submeshes) {
        const FaceList& faces = submesh.faces;
        for (int32_t f = 0; f < faces.Count(); ++f, ++g) {
            std::span<const int32_t> face = faces[f];
            auto n = static_cast<int32_t>(face.size());
            if (n > smallFace && !seenReady) {
                seenAt.assign(posIndices.size(), -1);
                seenReady = true;
            }
            for (int32_t i = 0; i < n; ++i) {
                int32_t v = face[i];
                int32_t at = i;
                if (n <= smallFace) {
                    for (int32_t j = 0; j < i; ++j) {
                        if (face[j] == v) {
                            at = j;
                            break;
                        }
                    }
                } else if (seenAt[v] >= 0) {
                    at = seenAt[v];
                } else {
                    seenAt[v] = i;
                }
                first[c + i] = at == i;
                _edgeEnds[c + i] = face[(at + 1) % n];
                _cornerFace[c + i] = g;
                if (at == i) {
                    vertexEdges.CountOne(v);
                }
            }
            if (n > smallFace) {
                for (int32_t v : face) {
                    seenAt[v] = -1;
                }
            }
            c += n;
        }
    }
    vertexEdges.Allocate();
    // the same rows by edge number, which BuildPositionCorners regroups by position
    _positionCorners.AllocateLike(vertexEdges);
    c = 0;
    for (size_t s = 0; s < submeshes.size(); ++s) {
        const FaceList& faces = submeshes[s].faces;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            std::span<const int32_t> face = faces[f];
            for (int32_t i = 0; i < static_cast<int32_t>(face.size()); ++i, ++c) {
                if (first[c]) {
                    vertexEdges.Place(face[i], Edge{Face{static_cast<int32_t>(s), f}, i});
                    _positionCorners.Place(face[i], c);
                }
            }
        }
    }
    vertexEdges.Seal();
    _positionCorners.Seal();
}

void MeshX::BuildPositionVertices() {
    positionVertices.Reset(static_cast<int32_t>(positions.size()));
    for (int32_t p : posIndices) {
        positionVertices.CountOne(p);
    }
    positionVertices.Allocate();
    for (int32_t v = 0; v < static_cast<int32_t>(posIndices.size()); ++v) {
        positionVertices.Place(posIndices[v], v);
    }
    positionVertices.Seal();
}

void MeshX::BuildPositionCorners() {
    // _positionCorners holds the edges by start vertex; where every vertex is its own position, as
    // in a mesh without seams, that is already the table by position.
    const auto positionCount = static_cast<int32_t>(positions.size());
    bool ownPositions = posIndices.size() == positions.size();
    for (int32_t v = 0; ownPositions && v < static_cast<int32_t>(posIndices.size()); ++v) {
        ownPositions = posIndices[v] == v;
    }
    if (ownPositions) {
        return;
    }
    JaggedArray<int32_t> byVertex = std::move(_positionCorners);
    _positionCorners.Reset(positionCount);
    for (int32_t v = 0; v < static_cast<int32_t>(posIndices.size()); ++v) {
        _positionCorners.CountMany(posIndices[v], static_cast<int32_t>(byVertex[v].size()));
    }
    _positionCorners.Allocate();
    for (int32_t p = 0; p < positionCount; ++p) {
        for (int32_t w : positionVertices[p]) {
            for (int32_t c : byVertex[w]) {
                _positionCorners.Place(p, c);
            }
        }
    }
    _positionCorners.Seal();
}

void MeshX::FindNeighbors() {
    // The neighbour of an edge from position a to b is the first edge, in the order of b's edges,
    // that runs from b back to a. Positions with few edges are searched; for a position with many
    // (the hub of a fan), the first edge towards each end position is looked up in a table made
    // once, so that no position costs the square of its edge count.
    constexpr size_t fewEdges = 16;
    const auto corners = static_cast<int32_t>(_edgeEnds.size());
    std::unordered_map<uint64_t, int32_t> firstTowards;  // (hub << 32 | end position) -> edge number
    std::vector<uint8_t>& hubListed = Scratch().hubListed;
    hubListed.assign(positions.size(), 0);
    auto endPosition = [&](int32_t corner) { return posIndices[_edgeEnds[corner]]; };
    auto key = [](int32_t from, int32_t to) {
        return static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32 | static_cast<uint32_t>(to);
    };
    auto findNeighbor = [&](int32_t a, int32_t b) {
        std::span<const int32_t> candidates = _positionCorners[b];
        if (candidates.size() <= fewEdges) {
            for (int32_t f : candidates) {
                if (endPosition(f) == a) {
                    return f;
                }
            }
            return -1;
        }
        if (!hubListed[b]) {
            hubListed[b] = 1;
            for (int32_t f : candidates) {
                firstTowards.try_emplace(key(b, endPosition(f)), f);
            }
        }
        auto found = firstTowards.find(key(b, a));
        return found == firstTowards.end() ? -1 : found->second;
    };

    // pair every edge with the first opposite edge found, both ways
    _neighborCorners.assign(corners, -1);
    int32_t c = 0;
    for (const Submesh& submesh : submeshes) {
        for (int32_t start : submesh.faces.AllIndices()) {
            if (_neighborCorners[c] < 0) {
                int32_t n = findNeighbor(posIndices[start], endPosition(c));
                if (n >= 0) {
                    _neighborCorners[c] = n;
                    _neighborCorners[n] = c;
                }
            }
            ++c;
        }
    }
}

Edge MeshX::EdgeOfCorner(int32_t corner) const {
    if (corner < 0) {
        return Edge::Invalid;
    }
    const int32_t g = _cornerFace[corner];
    const auto s =
        static_cast<int32_t>(std::upper_bound(_faceBase.begin(), _faceBase.end(), g) - _faceBase.begin()) - 1;
    const int32_t f = g - _faceBase[s];
    return Edge{Face{s, f}, corner - _cornerBase[s] - submeshes[s].faces.Start(f)};
}

EdgeType MeshX::GetEdgeType(Edge e) const {
    const int32_t c = CornerOf(e);
    const int32_t n = _neighborCorners[c];
    if (n < 0) {
        return EdgeType::boundary;
    }
    const Edge ne = EdgeOfCorner(n);
    const int32_t e0 = GetFaceVertexIndices(e.face)[e.index], e1 = _edgeEnds[c];
    const int32_t m0 = GetFaceVertexIndices(ne.face)[ne.index], m1 = _edgeEnds[n];
    if (e0 > m0) {
        return EdgeType::back;
    }
    return static_cast<EdgeType>((e0 != m1 ? 1 : 0) + (e1 != m0 ? 2 : 0));
}

std::vector<int32_t> MeshX::FacesToTriangles(const FaceList& faces) {
    std::vector<int32_t> triangles;
    triangles.reserve(static_cast<size_t>(std::max(0, faces.CornerCount() - 2 * faces.Count())) * 3);
    for (int32_t f = 0; f < faces.Count(); ++f) {
        std::span<const int32_t> face = faces[f];
        for (size_t j = 0; j + 2 < face.size(); ++j) {
            triangles.insert(triangles.end(), {face[0], face[j + 1], face[j + 2]});
        }
    }
    return triangles;
}

FaceList MeshX::TrianglesToFaces(const std::vector<int32_t>& triangles) {
    std::optional<FaceList> quads = MakeQuadFaces(triangles);
    return quads ? std::move(*quads) : MakeTriangleFaces(triangles);
}

std::optional<FaceList> MeshX::MakeQuadFaces(const std::vector<int32_t>& ts) {
    // An odd number of triangles leaves one without a partner: no quads then, just triangles.
    if (ts.size() % 6 != 0) {
        return std::nullopt;
    }
    const std::vector<QuadVariant>& variants = QuadVariants();
    FaceList faces;
    faces.Reserve(static_cast<int32_t>(ts.size() / 6), static_cast<int32_t>(ts.size() / 6 * 4));
    for (size_t k = 0; k < ts.size(); k += 6) {
        const int32_t* t = ts.data() + k;
        auto row = std::find_if(variants.begin(), variants.end(), [t](const QuadVariant& q) {
            return t[q.v0[0]] == t[q.v0[1]] && t[q.v1[0]] == t[q.v1[1]];
        });
        if (row == variants.end()) {
            return std::nullopt;
        }
        faces.Add({t[row->vs[0]], t[row->vs[1]], t[row->vs[2]], t[row->vs[3]]});
    }
    return faces;
}

FaceList MeshX::MakeTriangleFaces(const std::vector<int32_t>& ts) {
    FaceList faces;
    faces.Reserve(static_cast<int32_t>(ts.size() / 3), static_cast<int32_t>(ts.size() / 3 * 3));
    for (size_t k = 0; k + 3 <= ts.size(); k += 3) {
        faces.Add({ts[k], ts[k + 1], ts[k + 2]});
    }
    return faces;
}

const std::vector<MeshX::QuadVariant>& MeshX::QuadVariants() {
    static const std::vector<QuadVariant> variants = GetQuadVariants();
    return variants;
}

std::vector<MeshX::QuadVariant> MeshX::GetQuadVariants() {
    // Row 3i + j: corner i of the first triangle and corner j of the second face the shared edge.
    std::vector<QuadVariant> variants;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            variants.push_back(QuadVariant{{(i + 1) % 3, (j + 2) % 3 + 3},
                                           {(i + 2) % 3, (j + 1) % 3 + 3},
                                           {(i + 2) % 3, i, (i + 1) % 3, j + 3}});
        }
    }
    return variants;
}

}  // namespace Kelda
