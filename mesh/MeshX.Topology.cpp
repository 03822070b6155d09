#include <algorithm>

#include "mesh/MeshX.h"

namespace Kelda {

namespace {

// Faces up to this size look for an earlier occurrence of a vertex by scanning; larger ones use a
// table, so a huge polygon does not cost the square of its size.
constexpr int32_t smallFace = 8;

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
    // number every edge in walk order
    _cornerBase.resize(submeshes.size());
    int32_t corners = 0;
    for (size_t s = 0; s < submeshes.size(); ++s) {
        _cornerBase[s] = corners;
        corners += submeshes[s].faces.CornerCount();
    }

    BuildVertexEdges();
    BuildPositionVertices();

    // pair every edge with the first opposite edge found, both ways
    _neighbors.assign(corners, Edge::Invalid);
    int32_t c = 0;
    for (size_t s = 0; s < submeshes.size(); ++s) {
        const FaceList& faces = submeshes[s].faces;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            for (int32_t i = 0; i < faces.Size(f); ++i, ++c) {
                if (_neighbors[c].IsValid()) {
                    continue;
                }
                Edge e{Face{static_cast<int32_t>(s), f}, i};
                Edge n = FindNeighbor(e);
                if (n.IsValid()) {
                    _neighbors[c] = n;
                    SetNeighbor(n, e);
                }
            }
        }
    }
    _helpersInited = true;
}

void MeshX::BuildVertexEdges() {
    // A vertex met twice in one face counts once, at its first corner; its end vertex follows that
    // first corner too, which is where GetEdgeVertexIndices looks.
    std::vector<uint8_t> first(
        _cornerBase.empty() ? 0 : _cornerBase.back() + submeshes.back().faces.CornerCount());
    _edgeEnds.resize(first.size());
    std::vector<int32_t> seenAt;
    vertexEdges.Reset(static_cast<int32_t>(posIndices.size()));
    int32_t c = 0;
    for (const Submesh& submesh : submeshes) {
        const FaceList& faces = submesh.faces;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            std::span<const int32_t> face = faces[f];
            auto n = static_cast<int32_t>(face.size());
            if (n > smallFace && seenAt.empty()) {
                seenAt.assign(posIndices.size(), -1);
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
    c = 0;
    for (size_t s = 0; s < submeshes.size(); ++s) {
        const FaceList& faces = submeshes[s].faces;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            std::span<const int32_t> face = faces[f];
            for (int32_t i = 0; i < static_cast<int32_t>(face.size()); ++i, ++c) {
                if (first[c]) {
                    vertexEdges.Place(face[i], Edge{Face{static_cast<int32_t>(s), f}, i});
                }
            }
        }
    }
    vertexEdges.Seal();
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

Edge MeshX::FindNeighbor(Edge e) const {
    int32_t a = posIndices[GetFaceVertexIndices(e.face)[e.index]];
    int32_t b = posIndices[_edgeEnds[CornerOf(e)]];
    for (int32_t w : positionVertices[b]) {
        for (const Edge& f : vertexEdges[w]) {
            if (posIndices[_edgeEnds[CornerOf(f)]] == a) {
                return f;
            }
        }
    }
    return Edge::Invalid;
}

EdgeType MeshX::GetEdgeType(Edge e) const {
    Edge n = GetNeighbor(e);
    if (!n.IsValid()) {
        return EdgeType::boundary;
    }
    auto [e0, e1] = GetEdgeVertexIndices(e);
    auto [m0, m1] = GetEdgeVertexIndices(n);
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
