/*
 * Holds vertex data and one triangle list per submesh, and refuses changes that would leave a
 * stored triangle index without a vertex. Vertices therefore come first, then the submesh count,
 * then the triangles. Checks run before the assignment, so a call that throws leaves the mesh as
 * it was.
 */
#include "platform/mesh/Mesh.h"

#include <stdexcept>
#include <string>

namespace {

void CheckChannel(const std::string& function, int channel) {
    if (channel < 0 || channel >= Mesh::uvChannelCount) {
        throw std::out_of_range("Mesh::" + function + ": no texture-coordinate set " +
                                std::to_string(channel));
    }
}

}  // namespace

// Shrinking fails while a triangle uses a lost vertex: with index 5 stored, 6 vertices pass and 5
// throw. Emptying the triangle lists first lifts this limit.
void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    for (const std::vector<int32_t>& triangles : _triangles) {
        for (int32_t index : triangles) {
            if (index >= static_cast<int32_t>(vertices.size())) {
                throw std::invalid_argument("Mesh::SetVertices: " + std::to_string(vertices.size()) +
                                            " vertices leave triangle index " + std::to_string(index) +
                                            " without a vertex");
            }
        }
    }
    _vertices = std::move(vertices);
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    _normals = std::move(normals);
}

void Mesh::SetTangents(std::vector<glm::vec4> tangents) {
    _tangents = std::move(tangents);
}

void Mesh::SetUVs(int channel, std::vector<glm::vec2> uvs) {
    CheckChannel("SetUVs", channel);
    _uvs[channel] = std::move(uvs);
}

const std::vector<glm::vec2>& Mesh::UVs(int channel) const {
    CheckChannel("UVs", channel);
    return _uvs[channel];
}

// Lists below the new count are kept, those past it are dropped, and added ones start empty.
void Mesh::SetSubmeshCount(int32_t count) {
    if (count < 0) {
        throw std::invalid_argument("Mesh::SetSubmeshCount: negative count " + std::to_string(count));
    }
    _triangles.resize(count);
}

void Mesh::SetTriangles(std::vector<int32_t> triangles, int32_t submesh) {
    if (submesh < 0 || submesh >= SubmeshCount()) {
        throw std::out_of_range("Mesh::SetTriangles: no submesh " + std::to_string(submesh));
    }
    // An empty list passes this check and the next, and so clears the submesh.
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("Mesh::SetTriangles: " + std::to_string(triangles.size()) +
                                    " indices do not make whole triangles");
    }
    for (int32_t index : triangles) {
        if (index < 0 || index >= VertexCount()) {
            throw std::invalid_argument("Mesh::SetTriangles: vertex index " + std::to_string(index) +
                                        " outside the " + std::to_string(VertexCount()) + " vertices");
        }
    }
    _triangles[submesh] = std::move(triangles);
}

// The reference is to the mesh's own list, so it can dangle after SetSubmeshCount.
const std::vector<int32_t>& Mesh::Triangles(int32_t submesh) const {
    if (submesh < 0 || submesh >= SubmeshCount()) {
        throw std::out_of_range("Mesh::Triangles: no submesh " + std::to_string(submesh));
    }
    return _triangles[submesh];
}
