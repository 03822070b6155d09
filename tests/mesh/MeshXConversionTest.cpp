/*
 * Checks the way from an engine mesh to the welded, quad-based form and back, along with the
 * averaging used on vertices. Converting in merges equal positions, keeps the vertices apart and
 * joins triangle pairs into quads; converting out splits the faces into triangles again. Small
 * hand-made meshes pin down each rule, and a random one is compared with the linear search of the
 * plain reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include <glm/common.hpp>

#include "mesh/MeshData.h"
#include "mesh/MeshX.h"
#include "tests/mesh/PlainReference.h"
#include "tests/mesh/Shapes.h"

using namespace Kelda;

namespace {

// The order of calls matters: triangles are checked against the vertices and submeshes present, so
// both must be set before them.
Mesh TriangleMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles) {
    Mesh mesh;
    mesh.SetVertices(std::move(vertices));
    mesh.SetSubmeshCount(1);
    mesh.SetTriangles(std::move(triangles), 0);
    return mesh;
}

// The points differ in x, so welding merges none of them and position numbers equal vertex
// numbers.
std::vector<glm::vec3> Points(int count) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    }
    return points;
}

}  // namespace

TEST(MeshXConversion, EngineCubeReadsAsEightPositionsAndSixQuads) {
    Mesh cube = Shapes::EngineCube();
    MeshX mesh(cube);
    EXPECT_FALSE(mesh.buildMode);
    EXPECT_FALSE(mesh.helpersInited());
    EXPECT_EQ(mesh.content, VertexContent::pos | VertexContent::normal | VertexContent::uv0);
    EXPECT_EQ(mesh.positions.size(), 8u);
    // Six faces with four corners each make 24 vertices, which weld down to the 8 corner
    // positions. On the way back, six quads give 12 triangles and so 36 indices.
    EXPECT_EQ(mesh.vertexCount(), 24);
    ASSERT_EQ(mesh.submeshes.size(), 1u);
    EXPECT_EQ(mesh.submeshes[0].faces.Count(), 6);
    EXPECT_EQ(mesh.submeshes[0].faces[0].size(), 4u);
    EXPECT_TRUE(mesh.tangents.empty());
    EXPECT_TRUE(mesh.uvs1.empty());
    EXPECT_EQ(mesh.name, "cube");

    Mesh back = mesh.ConvertToMesh();
    EXPECT_EQ(back.name, "cube");
    EXPECT_EQ(back.Vertices(), cube.Vertices());
    EXPECT_EQ(back.Normals(), cube.Normals());
    EXPECT_EQ(back.UVs(0), cube.UVs(0));
    EXPECT_TRUE(back.Tangents().empty());
    EXPECT_TRUE(back.UVs(1).empty());
    ASSERT_EQ(back.SubmeshCount(), 1);
    EXPECT_EQ(back.Triangles(0).size(), 36u);
}

TEST(MeshXConversion, TangentsLoseAndRegainTheirHandedness) {
    Mesh mesh = TriangleMesh(Points(3), {0, 1, 2});
    mesh.SetTangents({{1, 0, 0, -1}, {0, 1, 0, -1}, {0, 0, 1, 1}});
    mesh.SetUVs(3, {{1, 1}, {2, 2}, {3, 3}});
    MeshX x(mesh);
    EXPECT_EQ(x.content, VertexContent::pos | VertexContent::tangent | VertexContent::uv3);
    EXPECT_EQ(x.tangents[1], glm::vec3(0, 1, 0));
    Mesh back = x.ConvertToMesh();
    // Only x, y and z survive the conversion, so w comes back as 1 even where it was -1.
    EXPECT_EQ(back.Tangents()[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(back.UVs(3)[2], glm::vec2(3, 3));
}

TEST(MeshXConversion, WeldingComparesExactValues) {
    const float one = 1.0f;
    // This is the smallest float above 1, so a weld with any tolerance would merge the two.
    const float nextToOne = std::nextafter(one, 2.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<glm::vec3> vertices = {{one, 0, 0},  {nextToOne, 0, 0}, {one, 0, 0},
                                       {0.0f, 0, 0}, {-0.0f, 0, 0},     {nan, 0, 0},
                                       {nan, 0, 0},  {one, 0, 0},       {0.0f, 0, 0}};
    MeshX mesh(TriangleMesh(vertices, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // the last bit keeps two positions apart, the two zeros meet, NaN meets nothing
    EXPECT_EQ(mesh.posIndices, (std::vector<int32_t>{0, 1, 0, 2, 2, 3, 4, 0, 2}));
    EXPECT_EQ(mesh.positions.size(), 5u);
}

TEST(MeshXConversion, HashedWeldingMatchesLinearSearch) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<glm::vec3> vertices;
    for (int i = 0; i < 3000; ++i) {
        // few distinct values, so that many vertices meet
        auto value = [&] { return static_cast<float>(static_cast<int>(random() % 7) - 3) * 0.5f; };
        // Each coordinate is one of seven values from -1.5 to 1.5, so 3000 vertices share at most
        // 343 positions. The cast to int comes before the subtraction because the generator
        // returns an unsigned number, which would wrap below zero. Now and then z is negative
        // zero, which has to meet positive zero.
        vertices.emplace_back(value(), value(), random() % 5 == 0 ? -0.0f : value());
    }
    std::vector<int32_t> triangles(vertices.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        triangles[i] = static_cast<int32_t>(i);
    }
    Mesh engine = TriangleMesh(vertices, triangles);
    MeshX mesh(engine);
    std::vector<glm::vec3> positions;
    std::vector<int32_t> posIndices;
    // Both sides must number positions by first appearance, since the arrays are compared entry by
    // entry.
    PlainReference::Weld(engine, positions, posIndices);
    EXPECT_EQ(mesh.posIndices, posIndices);
    EXPECT_EQ(mesh.positions, positions);
}

TEST(MeshXConversion, QuadTableRowsJoinTheirTrianglePair) {
    // Row 3i + j: corner i of the first triangle and corner j of the second face the shared edge.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << "row " << 3 * i + j);
            std::vector<int32_t> ts = {10, 11, 12, 0, 0, 0};
            // The second triangle runs along the shared edge in the opposite direction. For i = 0
            // and j = 0 the list becomes 10 11 12 13 12 11, and after the shift 0 1 2 3 2 1. The
            // expected quad is then 2 0 1 3: it starts at the end of the shared edge, passes
            // corner i and the edge's start, and closes with the new point 3.
            ts[3 + (j + 2) % 3] = ts[(i + 1) % 3];
            ts[3 + (j + 1) % 3] = ts[(i + 2) % 3];
            ts[3 + j] = 13;
            for (int32_t& t : ts) {
                t -= 10;
            }
            MeshX mesh(TriangleMesh(Points(4), ts));
            ASSERT_EQ(mesh.submeshes[0].faces.Count(), 1);
            std::span<const int32_t> quad = mesh.submeshes[0].faces[0];
            EXPECT_EQ(std::vector<int32_t>(quad.begin(), quad.end()),
                      (std::vector<int32_t>{ts[(i + 2) % 3], ts[i], ts[(i + 1) % 3], 3}));
            // and back into two triangles with their own winding
            EXPECT_EQ(MeshX::FacesToTriangles(mesh.submeshes[0].faces).size(), 6u);
        }
    }
}

// The choice is made for the whole submesh. In the third case the first pair would join, but the
// second has no common edge, so all four triangles stay. An odd count cannot be paired up and
// stays as triangles too.
TEST(MeshXConversion, TrianglePairsBecomeQuadsOnlyWhenEveryPairDoes) {
    struct Case {
        const char* name;
        std::vector<int32_t> triangles;
        std::vector<std::vector<int32_t>> faces;
    };
    const std::vector<Case> cases = {
        {"one pair, row 5", {0, 1, 2, 0, 2, 3}, {{0, 1, 2, 3}}},
        {"no shared edge", {0, 1, 2, 3, 4, 5}, {{0, 1, 2}, {3, 4, 5}}},
        {"second pair apart",
         {0, 1, 2, 0, 2, 3, 0, 1, 2, 3, 4, 5},
         {{0, 1, 2}, {0, 2, 3}, {0, 1, 2}, {3, 4, 5}}},
        {"odd triangle count", {0, 1, 2, 0, 2, 3, 3, 4, 5}, {{0, 1, 2}, {0, 2, 3}, {3, 4, 5}}},
        {"one triangle", {0, 1, 2}, {{0, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshX mesh(TriangleMesh(Points(6), c.triangles));
        const FaceList& faces = mesh.submeshes[0].faces;
        std::vector<std::vector<int32_t>> got;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            got.emplace_back(faces[f].begin(), faces[f].end());
        }
        EXPECT_EQ(got, c.faces);
    }
}

TEST(MeshXConversion, EngineMeshRefusesBrokenTriangleLists) {
    Mesh mesh;
    mesh.SetVertices(Points(3));
    mesh.SetSubmeshCount(1);
    // Two indices do not make a whole triangle, and with three vertices the highest valid index is
    // 2. Submesh 1 and UV channel 4 lie just past the last ones allowed here.
    EXPECT_THROW(mesh.SetTriangles({0, 1}, 0), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}, 0), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 1), std::out_of_range);
    EXPECT_THROW(mesh.SetUVs(4, {}), std::out_of_range);
    mesh.SetTriangles({0, 1, 2}, 0);
    // The stored triangle still uses vertex 2, so a shorter vertex list is refused and the old
    // three vertices stay in place.
    EXPECT_THROW(mesh.SetVertices(Points(2)), std::invalid_argument);
    EXPECT_EQ(mesh.VertexCount(), 3);
    mesh.SetTriangles({}, 0);
    EXPECT_TRUE(mesh.Triangles(0).empty());
}

TEST(MeshXConversion, AverageVectorsWeighsInOrder) {
    const std::vector<glm::vec3> ps = {{0, 0, 0}, {2, 4, 6}};
    EXPECT_EQ(MeshX::AverageVectors(ps), glm::vec3(1, 2, 3));
    // Weights are divided by their sum: x is (3 * 0 + 1 * 2) / 4 = 0.5. An empty list has nothing
    // to divide by and gives NaN, so callers must rule it out if they need a usable value.
    EXPECT_EQ(MeshX::AverageVectors(ps, std::vector<float>{3, 1}), glm::vec3(0.5f, 1, 1.5f));
    EXPECT_TRUE(std::isnan(MeshX::AverageVectors({}).x));
}

TEST(MeshXConversion, AverageCoversOnlyTheMeshChannels) {
    MeshX mesh;
    mesh.content = VertexContent::pos | VertexContent::normal | VertexContent::uv0;
    Vertex a, b;
    a.position = {0, 0, 0};
    b.position = {2, 2, 2};
    a.normal = {0, 0, 2};
    b.normal = {0, 0, 4};
    a.tangent = b.tangent = {1, 0, 0};
    a.uv0 = {0, 0};
    b.uv0 = {1, 1};
    Vertex avg = mesh.Average(std::vector<Vertex>{a, b});
    // An average belongs to no stored position, which -1 marks.
    EXPECT_EQ(avg.posIndex, -1);
    EXPECT_EQ(avg.position, glm::vec3(1, 1, 1));
    // Normals are brought back to unit length: the plain mean would be (0, 0, 3).
    EXPECT_EQ(avg.normal, glm::vec3(0, 0, 1));
    EXPECT_EQ(avg.uv0, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(avg.tangent, glm::vec3(0.0f));  // the mesh has no tangents

    // The mask narrows the channels further, so position stays zero although the mesh has it.
    Vertex masked = mesh.Average(std::vector<Vertex>{a, b}, VertexContent::uv0 | VertexContent::tangent);
    EXPECT_EQ(masked.position, glm::vec3(0.0f));
    EXPECT_EQ(masked.uv0, glm::vec2(0.5f, 0.5f));

    // The weighted sum is 2 * 2 - 1 * 4 = 0 along z. Dividing by that length would give NaN, so a
    // zero vector is expected instead.
    Vertex opposed =
        mesh.Average(std::vector<Vertex>{a, b}, VertexContent::normal, std::vector<float>{2, -1});
    EXPECT_EQ(opposed.normal, glm::vec3(0.0f));  // too short to normalise
}

TEST(MeshXConversion, NormalPerPositionSmoothsAcrossSeams) {
    MeshX mesh(Shapes::EngineCube());
    mesh.InitHelpers();
    mesh.MakeNormalPerPosition();
    ASSERT_TRUE(mesh.normalPerPosition);
    ASSERT_EQ(mesh.normals.size(), 8u);
    // Three axis-aligned normals meet at each corner of the cube. Their mean has three parts of
    // equal size, which at unit length are 1 / sqrt(3), with the signs pointing away from the
    // centre at 0.5.
    const float third = 1.0f / std::sqrt(3.0f);
    for (size_t p = 0; p < 8; ++p) {
        glm::vec3 outward = glm::sign(mesh.positions[p] - glm::vec3(0.5f));
        EXPECT_NEAR(mesh.normals[p].x, outward.x * third, 1e-6f);
        EXPECT_NEAR(mesh.normals[p].y, outward.y * third, 1e-6f);
        EXPECT_NEAR(mesh.normals[p].z, outward.z * third, 1e-6f);
    }
    std::vector<glm::vec3> before = mesh.normals;
    // Normals that are already per position must be left alone, so a second call changes nothing.
    mesh.MakeNormalPerPosition();
    EXPECT_EQ(mesh.normals, before);
}

TEST(MeshXConversion, MeshDataSubdivideIsTheIdentity) {
    MeshData data;
    for (int32_t iterations : {-1, 0, 3}) {
        // Comparing addresses proves that the very same object comes back; an equal copy would
        // fail.
        EXPECT_EQ(&MeshData::Subdivide(data, iterations), &data);
    }
}
