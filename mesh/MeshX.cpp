/*
 * Builds, edits, reads back and dumps the vertex data of a mesh held in parallel lists. Corner
 * channels are indexed by vertex, while posIndices leads from a vertex to its position, so several
 * vertices can share one point. The content flags and normalPerPosition decide which optional
 * lists are touched and by which index, so both should be settled before StartBuilding and stay
 * unchanged while AddPosition and AddVertex fill the lists.
 */
#include "mesh/MeshX.h"

#include <cstdio>
#include <string>

#include "mesh/TraceLog.h"
#include "mesh/VertexContentMethods.h"

namespace Kelda {

using VCM = VertexContentMethods;

int32_t MeshX::vertexCount() const {
    // A list filled directly, without StartBuilding, is still counted because it is not empty.
    if (!_hasVertexList && posIndices.empty()) {
        return -1;
    }
    return static_cast<int32_t>(posIndices.size());
}

std::vector<glm::vec2>& MeshX::UVList(int set) {
    // Any number other than 0, 1 or 2 selects uvs3.
    return set == 0 ? uvs0 : set == 1 ? uvs1 : set == 2 ? uvs2 : uvs3;
}

const std::vector<glm::vec2>& MeshX::UVList(int set) const {
    return set == 0 ? uvs0 : set == 1 ? uvs1 : set == 2 ? uvs2 : uvs3;
}

void MeshX::StartBuilding() {
    // Lists whose channel is absent from content keep their old elements, and submeshes are not
    // touched either.
    if (VCM::HasPosition(content)) {
        positions.clear();
    }
    if (VCM::HasNormal(content)) {
        normals.clear();
    }
    if (VCM::HasTangent(content)) {
        tangents.clear();
    }
    for (int set = 0; set < 4; ++set) {
        if (VCM::HasUV(content, set)) {
            UVList(set).clear();
        }
    }
    posIndices.clear();
    // Stays set after FinishBuilding, so a mesh built with no vertices reports 0 rather than -1.
    _hasVertexList = true;
    buildMode = true;
}

int32_t MeshX::AddPosition(const Vertex& v) {
    positions.push_back(v.position);
    // A shared normal is appended together with its position so that one index serves both lists.
    if (VCM::HasNormal(content) && normalPerPosition) {
        normals.push_back(v.normal);
    }
    return static_cast<int32_t>(positions.size()) - 1;
}

int32_t MeshX::AddVertex(const Vertex& v, bool addPosition) {
    // With addPosition, v.posIndex is ignored: if 8 positions exist, the new vertex refers to
    // position 8. Otherwise v.posIndex is stored unchecked.
    int32_t posIndex = addPosition ? AddPosition(v) : v.posIndex;
    posIndices.push_back(posIndex);
    if (VCM::HasNormal(content) && !normalPerPosition) {
        normals.push_back(v.normal);
    }
    if (VCM::HasTangent(content)) {
        tangents.push_back(v.tangent);
    }
    for (int set = 0; set < 4; ++set) {
        if (VCM::HasUV(content, set)) {
            UVList(set).push_back(v.UV(set));
        }
    }
    return static_cast<int32_t>(posIndices.size()) - 1;
}

void MeshX::FinishBuilding() {
    // Growing leaves slack behind; a fixed mesh keeps only what it holds.
    positions.shrink_to_fit();
    posIndices.shrink_to_fit();
    normals.shrink_to_fit();
    tangents.shrink_to_fit();
    for (int set = 0; set < 4; ++set) {
        UVList(set).shrink_to_fit();
    }
    buildMode = false;
}

void MeshX::SetPosition(int32_t pi, const Vertex& v) {
    positions[pi] = v.position;
    if (VCM::HasNormal(content) && normalPerPosition) {
        normals[pi] = v.normal;
    }
}

void MeshX::SetVertex(int32_t vi, const Vertex& v, bool setPosition) {
    // This moves the point for every vertex sharing position v.posIndex, which need not be the one
    // vi referred to before.
    if (setPosition) {
        SetPosition(v.posIndex, v);
    }
    posIndices[vi] = v.posIndex;
    if (VCM::HasNormal(content) && !normalPerPosition) {
        normals[vi] = v.normal;
    }
    if (VCM::HasTangent(content)) {
        tangents[vi] = v.tangent;
    }
    for (int set = 0; set < 4; ++set) {
        if (VCM::HasUV(content, set)) {
            UVList(set)[vi] = v.UV(set);
        }
    }
}

Vertex MeshX::GetPosition(int32_t pi) const {
    Vertex v;
    v.position = positions[pi];
    if (VCM::HasNormal(content) && normalPerPosition) {
        v.normal = normals[pi];
    }
    return v;
}

Vertex MeshX::GetVertex(int32_t vi, VertexContent mask) const {
    VertexContent c = content & mask;
    Vertex v;
    v.posIndex = posIndices[vi];
    if (VCM::HasPosition(c)) {
        v.position = positions[v.posIndex];
    }
    if (VCM::HasNormal(c)) {
        // If posIndices[5] is 2, vertex 5 reads normals[2] when normals are shared by position,
        // and normals[5] otherwise.
        v.normal = normalPerPosition ? normals[v.posIndex] : normals[vi];
    }
    if (VCM::HasTangent(c)) {
        v.tangent = tangents[vi];
    }
    for (int set = 0; set < 4; ++set) {
        if (VCM::HasUV(c, set)) {
            v.UV(set) = UVList(set)[vi];
        }
    }
    return v;
}

std::vector<Vertex> MeshX::GetVertices(std::span<const int32_t> indices) const {
    std::vector<Vertex> vertices;
    vertices.reserve(indices.size());
    for (int32_t i : indices) {
        vertices.push_back(GetVertex(i));
    }
    return vertices;
}

void MeshX::Trace(const TraceLog& log) const {
    char line[160];
    log.Write("Positions:");
    for (size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3& p = positions[i];
        std::snprintf(line, sizeof line, "  %3zu: (%.4f, %.4f, %.4f)", i, p.x, p.y, p.z);
        log.Write(line);
    }
    log.Write("Vertices:");
    for (size_t v = 0; v < posIndices.size(); ++v) {
        std::snprintf(line, sizeof line, "  %3zu: pos %d", v, posIndices[v]);
        log.Write(line);
    }
    log.Write("Faces:");
    for (size_t s = 0; s < submeshes.size(); ++s) {
        log.Write(" Submesh: " + std::to_string(s));
        const FaceList& faces = submeshes[s].faces;
        for (int32_t j = 0; j < faces.Count(); ++j) {
            std::snprintf(line, sizeof line, "  %3d:", j);
            // The face line continues in a string because a polygon can have more corners than the
            // fixed buffer could hold.
            std::string text = line;
            for (int32_t index : faces[j]) {
                text += ' ';
                text += std::to_string(index);
            }
            log.Write(std::move(text));
        }
    }
}

}  // namespace Kelda
