/*
 * Converts between the engine's mesh, which holds a position for every vertex, and MeshX, which
 * stores each distinct position once and refers to it by index. The constructor first works out
 * `content`, and both directions then copy just the channels it names. Converting back needs no
 * topology tables, but smoothing normals reads positionVertices and so needs InitHelpers first.
 * The averaging functions keep running sums and finish by dividing by the total weight or by
 * normalising.
 */
#include <cmath>

#include "mesh/MeshX.h"
#include "mesh/PositionWelder.h"
#include "mesh/VertexContentMethods.h"
#include "platform/mesh/Mesh.h"

namespace Kelda {

using VCM = VertexContentMethods;

// A channel counts as present when its list is exactly as long as the vertex list, so later code
// can index it by vertex number. With 0 vertices an empty list matches too.
VertexContent MeshX::GetMeshVertexContent(const Mesh& mesh) {
    auto count = static_cast<size_t>(mesh.VertexCount());
    VertexContent c = VertexContent::pos;
    if (mesh.Normals().size() == count) {
        c |= VertexContent::normal;
    }
    if (mesh.Tangents().size() == count) {
        c |= VertexContent::tangent;
    }
    for (int set = 0; set < 4; ++set) {
        if (mesh.UVs(set).size() == count) {
            // Set 2 becomes uv0 shifted left by 2, which relies on the four UV flags being
            // consecutive bits in set order.
            c |= static_cast<VertexContent>(static_cast<int32_t>(VertexContent::uv0) << set);
        }
    }
    return c;
}

MeshX::MeshX(const Mesh& mesh) {
    content = GetMeshVertexContent(mesh);
    const std::vector<glm::vec3>& vertices = mesh.Vertices();
    posIndices.resize(vertices.size());
    _hasVertexList = true;

    // weld positions in order of first use
    PositionWelder welder(vertices.size());
    for (size_t v = 0; v < vertices.size(); ++v) {
        posIndices[v] = welder.Weld(vertices[v]);
    }
    positions = std::move(welder.Positions());
    positions.shrink_to_fit();

    // per-vertex channels
    if (VCM::HasNormal(content)) {
        // Kept per vertex, so vertices welded to one position can still have different normals, as
        // on a hard edge.
        normals = mesh.Normals();
        normalPerPosition = false;
    }
    if (VCM::HasTangent(content)) {
        tangents.reserve(vertices.size());
        for (const glm::vec4& t : mesh.Tangents()) {
            tangents.emplace_back(t.x, t.y, t.z);
        }
    }
    for (int set = 0; set < 4; ++set) {
        if (VCM::HasUV(content, set)) {
            UVList(set) = mesh.UVs(set);
        }
    }

    // faces, with triangle pairs joined back into quads
    submeshes.resize(mesh.SubmeshCount());
    for (int32_t s = 0; s < mesh.SubmeshCount(); ++s) {
        // Triangles 0 1 2 and 0 2 3 share the edge 0-2 and become the quad 0 1 2 3. One pair that
        // does not fit leaves the whole submesh as triangles.
        submeshes[s].faces = TrianglesToFaces(mesh.Triangles(s));
    }
    name = mesh.name;
}

Mesh MeshX::ConvertToMesh() const {
    Mesh mesh;
    mesh.name = name;
    auto count = posIndices.size();

    std::vector<glm::vec3> vertices(count);
    for (size_t v = 0; v < count; ++v) {
        vertices[v] = positions[posIndices[v]];
    }
    mesh.SetVertices(std::move(vertices));

    if (VCM::HasNormal(content)) {
        std::vector<glm::vec3> vertexNormals(count);
        for (size_t v = 0; v < count; ++v) {
            vertexNormals[v] = normalPerPosition ? normals[posIndices[v]] : normals[v];
        }
        mesh.SetNormals(std::move(vertexNormals));
    }
    if (VCM::HasTangent(content)) {
        std::vector<glm::vec4> tangents4(count);
        for (size_t v = 0; v < count; ++v) {
            tangents4[v] = glm::vec4(tangents[v], 1.0f);
        }
        mesh.SetTangents(std::move(tangents4));
    }
    for (int set = 0; set < 4; ++set) {
        if (VCM::HasUV(content, set)) {
            mesh.SetUVs(set, UVList(set));
        }
    }

    mesh.SetSubmeshCount(static_cast<int32_t>(submeshes.size()));
    for (size_t s = 0; s < submeshes.size(); ++s) {
        // Each face becomes a fan around its first corner, n - 2 triangles for n corners; a face
        // with fewer than three corners adds none.
        mesh.SetTriangles(FacesToTriangles(submeshes[s].faces), static_cast<int32_t>(s));
    }
    return mesh;
}

glm::vec3 MeshX::Normalized(glm::vec3 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A NaN length fails this test too and yields the zero vector, which MakeNormalPerPosition
    // relies on for positions without vertices.
    if (length > 0.00001f) {
        return glm::vec3(v.x / length, v.y / length, v.z / length);
    }
    return glm::vec3(0.0f);
}

// The x values 1 and 4 with weights 3 and 1 give (3 + 4) / 4 = 1.75. Non-empty `weights` needs an
// entry for each element of `ps`; an empty `ps` gives 0 / 0, which is NaN.
glm::vec3 MeshX::AverageVectors(std::span<const glm::vec3> ps, std::span<const float> weights) {
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (size_t i = 0; i < ps.size(); ++i) {
        float w = weights.empty() ? 1.0f : weights[i];
        sum += w * ps[i];
        total += w;
    }
    return glm::vec3(sum.x / total, sum.y / total, sum.z / total);
}

Vertex MeshX::AverageVertices(std::span<const Vertex> vs, VertexContent c, std::span<const float> weights) {
    Vertex result;
    float total = 0.0f;
    glm::vec3 position(0.0f), normal(0.0f), tangent(0.0f);
    glm::vec2 uv[4] = {glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f)};
    for (size_t i = 0; i < vs.size(); ++i) {
        float w = weights.empty() ? 1.0f : weights[i];
        if (VCM::HasPosition(c)) {
            position += w * vs[i].position;
        }
        if (VCM::HasNormal(c)) {
            normal += w * vs[i].normal;
        }
        if (VCM::HasTangent(c)) {
            tangent += w * vs[i].tangent;
        }
        for (int set = 0; set < 4; ++set) {
            if (VCM::HasUV(c, set)) {
                uv[set] += w * vs[i].UV(set);
            }
        }
        total += w;
    }
    if (VCM::HasPosition(c)) {
        result.position = glm::vec3(position.x / total, position.y / total, position.z / total);
    }
    // The weights cancel out of a direction.
    if (VCM::HasNormal(c)) {
        result.normal = Normalized(normal);
    }
    if (VCM::HasTangent(c)) {
        result.tangent = Normalized(tangent);
    }
    for (int set = 0; set < 4; ++set) {
        if (VCM::HasUV(c, set)) {
            result.UV(set) = glm::vec2(uv[set].x / total, uv[set].y / total);
        }
    }
    // The mean belongs to no stored position, so AddVertex needs `addPosition` or a posIndex set
    // by the caller.
    result.posIndex = -1;
    return result;
}

Vertex MeshX::Average(std::span<const Vertex> vs, VertexContent mask, std::span<const float> weights) const {
    return AverageVertices(vs, mask & content, weights);
}

void MeshX::MakeNormalPerPosition() {
    if (normalPerPosition || !VCM::HasNormal(content)) {
        return;
    }
    // Built apart, because `normals` is still read by vertex number for the positions that follow.
    std::vector<glm::vec3> perPosition(positions.size());
    std::vector<glm::vec3> around;
    for (int32_t p = 0; p < static_cast<int32_t>(positions.size()); ++p) {
        around.clear();
        for (int32_t v : positionVertices[p]) {
            around.push_back(normals[v]);
        }
        perPosition[p] = Normalized(AverageVectors(around));
    }
    // From here `normals` is as long as `positions`, not `posIndices`; the flag must change with
    // it because readers choose their index by it.
    normals = std::move(perPosition);
    normalPerPosition = true;
}

}  // namespace Kelda
