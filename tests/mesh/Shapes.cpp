/*
 * Builds small meshes for the mesh tests in code, so that indices and counts can be worked out by
 * hand. A MeshX gets its vertices between StartBuilding and FinishBuilding, and its faces go into
 * submeshes as lists of vertex indices. A vertex either brings its own position or names an
 * earlier one through posIndex, which is how several vertices share a place and form a seam. Face
 * indices follow from the order of the AddVertex calls, so inserting or moving one shifts the
 * numbers the faces rely on. The random shapes depend only on their seed and face limits.
 */
#include "tests/mesh/Shapes.h"

#include <cmath>
#include <numbers>
#include <random>

using Kelda::MeshX;
using Kelda::Vertex;
using Kelda::VertexContent;

namespace Shapes {

namespace {

// Pushes one submesh even when the face list is empty; Cube relies on that when it adds its sides
// to submeshes[0] afterwards.
MeshX Positions(std::initializer_list<glm::vec3> points, Kelda::FaceList faces) {
    MeshX mesh;
    mesh.content = VertexContent::pos;
    mesh.StartBuilding();
    for (const glm::vec3& p : points) {
        Vertex v;
        v.position = p;
        mesh.AddVertex(v, true);
    }
    mesh.FinishBuilding();
    mesh.submeshes.push_back({std::move(faces)});
    return mesh;
}

const glm::vec3 cubeCorners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// outward winding, one side per row
const int cubeSides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
// Row for row with cubeSides: row 4 there holds the corners with x = 1, and its normal here is +x.
// Reordering one table means reordering the other.
const glm::vec3 cubeNormals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
// Indexed by a corner's place in its side's winding, not by cube corner, so a shared corner can
// get different coordinates on each side it belongs to.
const glm::vec2 sideUVs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

MeshX Quad() {
    return Positions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
}

MeshX Triangle() {
    return Positions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
}

MeshX TwoQuads() {
    return Positions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                     {{0, 1, 2, 3}, {1, 4, 5, 2}});
}

MeshX TwoQuadsSplit(bool splitStart, bool splitEnd) {
    MeshX mesh = TwoQuads();
    mesh.StartBuilding();
    const glm::vec3 points[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    for (const glm::vec3& p : points) {
        Vertex v;
        v.position = p;
        mesh.AddVertex(v, true);
    }
    // Both copies are added whatever the flags say, as vertices 6 and 7 on positions 1 and 2. The
    // flags only choose which indices the second quad uses, so a copy that isn't chosen stays in
    // the mesh with no face.
    for (int p : {1, 2}) {
        Vertex v;
        v.posIndex = p;
        mesh.AddVertex(v);
    }
    mesh.FinishBuilding();
    mesh.submeshes[0].faces = {{0, 1, 2, 3}, {splitStart ? 6 : 1, 4, 5, splitEnd ? 7 : 2}};
    return mesh;
}

MeshX Cube() {
    MeshX mesh = Positions({cubeCorners[0], cubeCorners[1], cubeCorners[2], cubeCorners[3], cubeCorners[4],
                            cubeCorners[5], cubeCorners[6], cubeCorners[7]},
                           {});
    for (const auto& side : cubeSides) {
        mesh.submeshes[0].faces.Add({side[0], side[1], side[2], side[3]});
    }
    return mesh;
}

MeshX SplitUVCube() {
    MeshX mesh;
    mesh.content = VertexContent::pos | VertexContent::normal | VertexContent::uv0;
    mesh.StartBuilding();
    for (const glm::vec3& p : cubeCorners) {
        Vertex v;
        v.position = p;
        mesh.AddPosition(v);
    }
    Kelda::FaceList faces;
    for (int side = 0; side < 6; ++side) {
        // Read before the side's four vertices are added, so it is the index of the first of them:
        // side 2 starts at vertex 8 and its face is (8, 9, 10, 11).
        int32_t first = mesh.vertexCount();
        for (int corner = 0; corner < 4; ++corner) {
            Vertex v;
            v.posIndex = cubeSides[side][corner];
            v.normal = cubeNormals[side];
            // Each side gets its own quarter-size tile, four in the lower row and two in the row
            // starting at 0.5. Corner 2 of side 5 lands at (1, 1) * 0.25 + (0.25, 0.5) = (0.5,
            // 0.75).
            v.uv0 = sideUVs[corner] * 0.25f +
                    glm::vec2(0.25f * static_cast<float>(side % 4), side < 4 ? 0.0f : 0.5f);
            mesh.AddVertex(v);
        }
        faces.Add({first, first + 1, first + 2, first + 3});
    }
    mesh.FinishBuilding();
    mesh.submeshes.push_back({std::move(faces)});
    mesh.name = "splitcube";
    return mesh;
}

Mesh EngineCube() {
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uvs;
    std::vector<int32_t> triangles;
    for (int side = 0; side < 6; ++side) {
        auto first = static_cast<int32_t>(vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            vertices.push_back(cubeCorners[cubeSides[side][corner]]);
            normals.push_back(cubeNormals[side]);
            uvs.push_back(sideUVs[corner]);
        }
        // Cuts the side along the diagonal from its first to its third corner; both triangles keep
        // the side's outward winding.
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    Mesh mesh;
    mesh.name = "cube";
    mesh.SetVertices(vertices);
    mesh.SetNormals(normals);
    mesh.SetUVs(0, uvs);
    mesh.SetSubmeshCount(1);
    mesh.SetTriangles(triangles, 0);
    return mesh;
}

MeshX Torus(int rings, int segments, bool attributes) {
    MeshX mesh;
    mesh.content = VertexContent::pos;
    if (attributes) {
        mesh.content |= VertexContent::normal | VertexContent::uv0;
    }
    mesh.StartBuilding();
    const float tau = 2.0f * std::numbers::pi_v<float>;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            float u = tau * static_cast<float>(r) / static_cast<float>(rings);
            float w = tau * static_cast<float>(s) / static_cast<float>(segments);
            Vertex v;
            // The ring has radius 2 and the tube radius 1, so the normal below is the offset from
            // the tube's centre and already has unit length. Normal and uv0 are filled in either
            // way; content says whether the mesh declares them.
            v.position = {(2.0f + std::cos(w)) * std::cos(u), (2.0f + std::cos(w)) * std::sin(u),
                          std::sin(w)};
            v.normal = {std::cos(w) * std::cos(u), std::cos(w) * std::sin(u), std::sin(w)};
            v.uv0 = {static_cast<float>(r) / static_cast<float>(rings),
                     static_cast<float>(s) / static_cast<float>(segments)};
            mesh.AddVertex(v, true);
        }
    }
    mesh.FinishBuilding();
    Kelda::FaceList faces;
    faces.Reserve(rings * segments, 4 * rings * segments);
    // Wraps both ways round, which closes the surface without duplicate vertices. With 4 rings and
    // 3 segments, at(4, 3) is 0 * 3 + 0 = 0. Adding the size before the remainder also allows an
    // index of -1.
    auto at = [&](int r, int s) { return ((r + rings) % rings) * segments + (s + segments) % segments; };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            faces.Add({at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    mesh.submeshes.push_back({std::move(faces)});
    mesh.name = "torus";
    return mesh;
}

MeshX Odd() {
    MeshX mesh;
    mesh.content = VertexContent::full;
    mesh.StartBuilding();
    const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},     {0, 1, 0}, {1, 1, 0.5f},  {2, 1, 0},
                                {0, 2, 0}, {1, 2, 0}, {2, 2, -0.5f}, {1, 1, 1}, {3, 1, 0.25f}, {-0.0f, 3, 0}};
    for (const glm::vec3& p : points) {
        Vertex v;
        v.position = p;
        mesh.AddPosition(v);
    }
    // one vertex per position, then seam copies of positions 1, 4 and 7 with other attributes
    const int extra[] = {1, 4, 7, 4};
    // Keeps counting through both loops below, so a seam copy differs from its original: vertex 4
    // gets uv2 (4, -4), while its copies 13 and 15 get (13, -13) and (15, -15).
    int count = 0;
    auto add = [&](int p) {
        Vertex v;
        v.posIndex = p;
        float k = static_cast<float>(count++);
        v.normal = glm::vec3(0.1f * k, 1.0f, 0.3f - 0.05f * k);
        v.tangent = glm::vec3(1.0f, 0.02f * k, 0.0f);
        v.uv0 = {0.1f * k, 0.2f};
        v.uv1 = {0.3f, 0.05f * k};
        v.uv2 = {k, -k};
        v.uv3 = {0.5f, 0.5f};
        mesh.AddVertex(v);
    };
    for (int p = 0; p < 12; ++p) {
        add(p);
    }
    for (int p : extra) {
        add(p);
    }
    mesh.FinishBuilding();
    // 12..15 are the copies of 1, 4, 7, 4
    // The polygons sit at face numbers the first submesh lacks, so that their corner numbers above 3
    // spill into key bits no other point uses.
    mesh.submeshes.push_back({{{0, 1, 4, 3}, {12, 2, 5, 13}}});
    // Four of these faces meet on the edge between positions 4 and 7, counting the copies 13, 14
    // and 15. The hexagon lists vertex 6 twice, and the pentagon visits position 4 twice, as
    // vertices 13 and 4.
    mesh.submeshes.push_back(
        {{{3, 4, 7, 6}, {15, 5, 8, 7}, {6, 7, 8, 11, 6, 3}, {13, 14, 9, 4, 1}, {4, 9, 7}, {2, 10, 8, 5}}});
    mesh.name = "odd";
    return mesh;
}

MeshX Hub(int faces) {
    MeshX mesh;
    mesh.content = VertexContent::pos | VertexContent::normal | VertexContent::uv0;
    mesh.StartBuilding();
    const float tau = 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < faces; ++i) {
        Vertex rim;
        const float angle = tau * static_cast<float>(i) / static_cast<float>(faces);
        rim.position = {std::cos(angle), std::sin(angle), 0.0f};
        rim.normal = {0.0f, 0.0f, 1.0f};
        rim.uv0 = {static_cast<float>(i), 1.0f};
        mesh.AddVertex(rim, true);
    }
    Vertex hub;
    hub.position = {0.0f, 0.0f, 0.5f};
    const int32_t hubPosition = mesh.AddPosition(hub);
    // One hub vertex for every three triangles, the last one perhaps serving fewer. They follow
    // the rim vertices, so face i finds its own at faces + i / 3: with 7 faces the hub vertices
    // are 7, 8 and 9, and face 6 uses 9.
    for (int i = 0; i < faces; i += 3) {
        hub.posIndex = hubPosition;
        hub.normal = {0.0f, 0.1f * static_cast<float>(i), 1.0f};
        hub.uv0 = {static_cast<float>(i), 0.0f};
        mesh.AddVertex(hub);
    }
    mesh.FinishBuilding();
    mesh.submeshes.resize(1);
    for (int i = 0; i < faces; ++i) {
        mesh.submeshes[0].faces.Add({faces + i / 3, i, (i + 1) % faces});
    }
    mesh.name = "hub";
    return mesh;
}

namespace {

MeshX TangleOf(uint32_t seed, int leastFaces, int moreFaces) {
    std::mt19937 random(seed);
    // Takes the generator's raw output, which the standard fixes for a given seed, where the
    // standard distributions may differ between libraries. The result is 0 to n - 1, so n must be
    // above zero. Adding, dropping or reordering a call changes the mesh of every seed.
    auto pick = [&](int n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    MeshX mesh;
    mesh.content =
        seed % 2 ? VertexContent::full : VertexContent::pos | VertexContent::normal | VertexContent::uv0;
    mesh.StartBuilding();
    int positions = 4 + pick(5);
    for (int p = 0; p < positions; ++p) {
        Vertex v;
        // x and y often coincide, but z grows with p, so no two positions are equal.
        v.position = {static_cast<float>(pick(3)), static_cast<float>(pick(3)), 0.5f * static_cast<float>(p)};
        mesh.AddPosition(v);
    }
    int vertices = positions + pick(4);
    for (int i = 0; i < vertices; ++i) {
        Vertex v;
        // The first vertices take one position each, so none is left without a vertex; the up to
        // three extra ones are seam copies on random positions. The normal's z depends on i, which
        // keeps copies distinct.
        v.posIndex = i < positions ? i : pick(positions);
        v.normal = {static_cast<float>(pick(3)) - 1.0f, 1.0f, 0.25f * static_cast<float>(i)};
        v.tangent = {1.0f, 0.0f, static_cast<float>(pick(2))};
        v.uv0 = v.uv2 = {0.125f * static_cast<float>(i), static_cast<float>(pick(4))};
        v.uv1 = v.uv3 = {static_cast<float>(pick(4)), 0.5f};
        mesh.AddVertex(v);
    }
    mesh.FinishBuilding();
    mesh.submeshes.resize(1 + pick(2));
    int faces = leastFaces + pick(moreFaces);
    for (int f = 0; f < faces; ++f) {
        std::vector<int32_t> face(3 + pick(2));
        for (int32_t& v : face) {
            // Corners are drawn independently, so a face can repeat a vertex or a position.
            v = pick(vertices);
        }
        mesh.submeshes[pick(static_cast<int>(mesh.submeshes.size()))].faces.Add(face);
    }
    mesh.name = "tangle";
    return mesh;
}

}  // namespace

MeshX Tangle(uint32_t seed) {
    // Gives 2 to 8 faces, since pick(7) adds 0 to 6.
    return TangleOf(seed, 2, 7);
}

MeshX CrowdedTangle(uint32_t seed) {
    return TangleOf(seed, 40, 40);
}

}  // namespace Shapes
