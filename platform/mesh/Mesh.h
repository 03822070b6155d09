#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// A triangle mesh as the engine draws it: one record per vertex in parallel channels (positions,
// normals, tangents with their handedness in the fourth component, up to four texture-coordinate
// sets) and one triangle list per submesh, each submesh drawn with its own material. A channel the
// mesh does not carry is empty. The mesh is plain data; renderers upload it as they see fit.
class Mesh {
public:
    static constexpr int uvChannelCount = 4;

    std::string name;

    // The number of vertices, which is the length of the position channel.
    int32_t VertexCount() const { return static_cast<int32_t>(_vertices.size()); }

    // Replaces the vertex positions, which fix the vertex count the other channels are measured by;
    // throws std::invalid_argument, changing nothing, if a triangle would lose its vertex.
    void SetVertices(std::vector<glm::vec3> vertices);
    // Replaces the normals; an empty list removes the channel.
    void SetNormals(std::vector<glm::vec3> normals);
    // Replaces the tangents; an empty list removes the channel.
    void SetTangents(std::vector<glm::vec4> tangents);
    // Replaces texture-coordinate set `channel` (0 to 3); an empty list removes it.
    void SetUVs(int channel, std::vector<glm::vec2> uvs);

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec4>& Tangents() const { return _tangents; }
    // Texture-coordinate set `channel` (0 to 3), empty when the mesh has none.
    const std::vector<glm::vec2>& UVs(int channel) const;

    int32_t SubmeshCount() const { return static_cast<int32_t>(_triangles.size()); }
    // Sets the number of submeshes; new ones start without triangles, dropped ones lose theirs.
    void SetSubmeshCount(int32_t count);
    // Replaces the triangle list of a submesh: three vertex indices per triangle, each below the
    // vertex count; anything else throws std::invalid_argument and leaves the mesh unchanged.
    void SetTriangles(std::vector<int32_t> triangles, int32_t submesh);
    // The triangle list of a submesh.
    const std::vector<int32_t>& Triangles(int32_t submesh) const;

private:
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec4> _tangents;
    std::array<std::vector<glm::vec2>, uvChannelCount> _uvs;
    std::vector<std::vector<int32_t>> _triangles;
};
