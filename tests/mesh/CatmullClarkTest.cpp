/*
 * Checks Catmull-Clark subdivision from small shapes worked out by hand up to hundreds of seeded
 * ones compared with a plain reference implementation. The hand-made cases fix the order of the
 * output, which the later checks rely on: old vertices first, then face points, then edge points.
 * Others cover texture seams, boundary rules, naming by iteration count, and meshes that must be
 * refused. The reference comparison is bit for bit, so a change in the order of float operations
 * can fail it even when the shape looks the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "mesh/CatmullClark.h"
#include "tests/mesh/MeshExpect.h"
#include "tests/mesh/PlainReference.h"
#include "tests/mesh/Shapes.h"

using namespace Kelda;
using Boundary = CatmullClark::Options::BoundaryInterpolation;

namespace {

// Default options with only the boundary rule replaced.
CatmullClark::Options With(Boundary rule) {
    CatmullClark::Options options;
    options.boundaryInterpolation = rule;
    return options;
}

// Copies the face's indices out of the mesh's storage, as a span has no equality operator to
// compare with a list.
std::vector<int32_t> FaceAt(const MeshX& mesh, int32_t s, int32_t f) {
    std::span<const int32_t> face = mesh.submeshes[s].faces[f];
    return {face.begin(), face.end()};
}

}  // namespace

TEST(CatmullClark, SingleQuadUnderTheThreeBoundaryRules) {
    for (Boundary rule : {Boundary::normal, Boundary::fixCorners, Boundary::fixBoundaries}) {
        SCOPED_TRACE(static_cast<int>(rule));
        MeshX quad = Shapes::Quad();
        quad.name = "quad";
        MeshX result = CatmullClark::Subdivide(quad, With(rule));
        EXPECT_EQ(result.name, "quad/s");
        EXPECT_FALSE(result.buildMode);
        // Four old corners, one face point and four edge points.
        ASSERT_EQ(result.positions.size(), 9u);
        ASSERT_EQ(result.submeshes[0].faces.Count(), 4);
        for (int corner = 0; corner < 4; ++corner) {
            glm::vec3 p = quad.positions[corner];
            glm::vec3 m1 = (p + quad.positions[(corner + 1) % 4]) / 2.0f;
            glm::vec3 m2 = (quad.positions[(corner + 3) % 4] + p) / 2.0f;
            // Under the normal rule a corner is pulled towards its two boundary edges: corner
            // (0,0,0) has midpoints (0.5,0,0) and (0,0.5,0) and lands on (1/6,1/6,0). Both fix
            // rules leave it in place, since each corner of a lone quad is a boundary corner
            // touched by one face.
            glm::vec3 expected = rule == Boundary::normal ? (p + m1 + m2) / 3.0f : p;
            EXPECT_EQ(result.positions[corner], expected) << "corner " << corner;
        }
        EXPECT_EQ(result.positions[4], glm::vec3(0.5f, 0.5f, 0.0f));  // the face point
        EXPECT_EQ(result.positions[5], glm::vec3(0.5f, 0.0f, 0.0f));  // the first edge point
        // Vertices 0-3 are the old corners, 4 the face point and 5-8 the edge points. In a quad
        // the old corner keeps its place, so new quad f holds corner f at index f and the face
        // point sits opposite.
        EXPECT_EQ(FaceAt(result, 0, 0), (std::vector<int32_t>{0, 5, 4, 8}));
        EXPECT_EQ(FaceAt(result, 0, 1), (std::vector<int32_t>{5, 1, 6, 4}));
        EXPECT_EQ(FaceAt(result, 0, 2), (std::vector<int32_t>{4, 6, 2, 7}));
        EXPECT_EQ(FaceAt(result, 0, 3), (std::vector<int32_t>{8, 4, 7, 3}));
    }
}

TEST(CatmullClark, ClosedCubeCornersMoveToTheirFaceAndEdgeAverage) {
    MeshX cube = Shapes::Cube();
    MeshX result = CatmullClark::Subdivide(cube);
    // 8 corners, 6 face points and 12 edge points.
    EXPECT_EQ(result.positions.size(), 26u);
    EXPECT_EQ(result.submeshes[0].faces.Count(), 24);
    for (int32_t p = 0; p < 8; ++p) {
        // (F + 2R) / 3 with F the mean of three side centres and R of three edge midpoints
        glm::vec3 corner = cube.positions[p];
        glm::vec3 expected = (corner * 2.0f + glm::vec3(1.0f)) / 9.0f + corner * (1.0f / 3.0f);
        // For a corner coordinate c of 0 or 1, the side centres average to F = (c + 1) / 3 and the
        // edge midpoints to R = (2c + 0.5) / 3, so (F + 2R) / 3 = (5c + 2) / 9. Corner (0,0,0)
        // moves to 2/9 on every axis and (1,1,1) to 7/9.
        expected = corner * (5.0f / 9.0f) + glm::vec3(2.0f / 9.0f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(result.positions[p][axis], expected[axis], 1e-6f) << "corner " << p;
        }
    }
    for (int32_t f = 0; f < 24; ++f) {
        // Each side yields four quads in a row, so quad f comes from side f / 4 and still has that
        // side's corner f % 4 at the same index.
        EXPECT_EQ(FaceAt(result, 0, f)[f % 4], FaceAt(cube, 0, f / 4)[f % 4]) << "quad " << f;
    }
}

TEST(CatmullClark, TriangleBecomesThreeQuadsStartingAtTheOldCorners) {
    MeshX triangle = Shapes::Triangle();
    MeshX result = CatmullClark::Subdivide(triangle);
    ASSERT_EQ(result.submeshes[0].faces.Count(), 3);
    EXPECT_EQ(result.positions.size(), 3u + 1 + 3);
    // vertices: 0-2 old, 3 face point, 4-6 edge points of corners 0-2
    EXPECT_EQ(FaceAt(result, 0, 0), (std::vector<int32_t>{0, 4, 3, 6}));
    EXPECT_EQ(FaceAt(result, 0, 1), (std::vector<int32_t>{1, 5, 3, 4}));
    EXPECT_EQ(FaceAt(result, 0, 2), (std::vector<int32_t>{2, 6, 3, 5}));
}

TEST(CatmullClark, IterationsNameTheResultAndZeroReturnsTheSameMesh) {
    auto quad = std::make_shared<MeshX>(Shapes::Quad());
    quad->name = "quad";
    // Pointers are compared: a count of zero or less returns the input itself without copying.
    EXPECT_EQ(CatmullClark::Subdivide(quad, 0, {}).get(), quad.get());
    EXPECT_EQ(CatmullClark::Subdivide(quad, -2, {}).get(), quad.get());
    std::shared_ptr<MeshX> twice = CatmullClark::Subdivide(quad, 2, {});
    // The name carries the total count once, not one suffix per step. Two steps turn the quad into
    // 4 x 4 faces on a 5 x 5 grid of points.
    EXPECT_EQ(twice->name, "quad/s2");
    EXPECT_EQ(twice->submeshes[0].faces.Count(), 16);
    EXPECT_EQ(twice->positions.size(), 25u);
    EXPECT_EQ(quad->name, "quad");
}

TEST(CatmullClark, SplitUVCubeKeepsEachSidesTextureAlongTheSeams) {
    MeshX cube = Shapes::SplitUVCube();
    MeshX result = CatmullClark::Subdivide(cube);
    EXPECT_EQ(result.positions.size(), 26u);
    // 24 old vertices, 6 face points and two vertices for each of the 12 edge points, although the
    // positions number only 26.
    EXPECT_EQ(result.vertexCount(), 24 + 6 + 2 * 12);
    EXPECT_TRUE(result.normalPerPosition);
    ASSERT_EQ(result.normals.size(), 26u);
    // every cube edge is a seam: its point has two vertices on one position, each with the midpoint
    // of its own side's texture coordinates
    cube.InitHelpers();
    // Index of the first edge-point vertex, after the 24 old vertices and the 6 face points.
    int32_t next = 24 + 6;
    for (Edge e : cube.IterAllEdges()) {
        // A cube edge is met from both of its sides; skipping the back one visits each once, in
        // the order in which the edge points were laid out. The side of e then owns vertex next
        // and the neighbouring side next + 1.
        if (cube.GetEdgeType(e) == EdgeType::back) {
            continue;
        }
        Edge n = cube.GetNeighbor(e);
        auto [a, b] = cube.GetEdgeVertexIndices(e);
        auto [c, d] = cube.GetEdgeVertexIndices(n);
        ASSERT_EQ(result.posIndices[next], result.posIndices[next + 1]);
        EXPECT_EQ(result.uvs0[next], (cube.uvs0[a] + cube.uvs0[b]) / 2.0f);
        EXPECT_EQ(result.uvs0[next + 1], (cube.uvs0[c] + cube.uvs0[d]) / 2.0f);
        EXPECT_NE(result.uvs0[next], result.uvs0[next + 1]);
        next += 2;
    }
    EXPECT_EQ(next, result.vertexCount());
}

TEST(CatmullClark, EngineMeshRoundTrip) {
    Mesh cube = Shapes::EngineCube();
    // For an engine mesh, zero iterations give back a mesh with the same vertices and an unchanged
    // name, without any suffix.
    Mesh same = CatmullClark::Subdivide(cube, 0, {});
    EXPECT_EQ(same.Vertices(), cube.Vertices());
    EXPECT_EQ(same.name, "cube");
    Mesh smooth = CatmullClark::Subdivide(cube, 1, {});
    EXPECT_EQ(smooth.name, "cube/s1");
    EXPECT_EQ(smooth.VertexCount(), 24 + 6 + 2 * 12);
    EXPECT_EQ(smooth.Triangles(0).size(), 24u * 6);
    EXPECT_EQ(smooth.Normals().size(), smooth.Vertices().size());
}

TEST(CatmullClark, MatchesThePlainAlgorithmBitForBit) {
    std::vector<std::pair<std::string, MeshX>> shapes;
    shapes.emplace_back("quad", Shapes::Quad());
    shapes.emplace_back("triangle", Shapes::Triangle());
    shapes.emplace_back("two quads", Shapes::TwoQuads());
    shapes.emplace_back("seam0", Shapes::TwoQuadsSplit(true, false));
    shapes.emplace_back("seam1", Shapes::TwoQuadsSplit(false, true));
    shapes.emplace_back("seam3", Shapes::TwoQuadsSplit(true, true));
    shapes.emplace_back("cube", Shapes::Cube());
    shapes.emplace_back("split-UV cube", Shapes::SplitUVCube());
    shapes.emplace_back("engine cube", MeshX(Shapes::EngineCube()));
    shapes.emplace_back("torus", Shapes::Torus(4, 6, true));
    shapes.emplace_back("odd", Shapes::Odd());
    shapes.emplace_back("hub", Shapes::Hub(40));
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        shapes.emplace_back("tangle " + std::to_string(seed), Shapes::Tangle(seed));
    }
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        shapes.emplace_back("crowded tangle " + std::to_string(seed), Shapes::CrowdedTangle(seed));
    }
    // Counts the comparisons really made, so that refused meshes cannot quietly empty the test.
    int compared = 0;
    // The plain algorithm throws where a face corner finds no point for its edge (edges met by more
    // than two faces can leave one out); the library must then throw too.
    auto compare = [&](MeshX& input, const MeshX& original, Boundary rule) -> std::optional<MeshX> {
        std::optional<MeshX> plain;
        try {
            // The reference works on the untouched original, while the library gets its own
            // modifiable copy.
            plain = PlainReference::Subdivide(original, With(rule));
        } catch (const std::out_of_range&) {
            // refused whole, before the step, with the mesh named
            try {
                CatmullClark::Subdivide(input, With(rule));
                ADD_FAILURE() << "subdivided a mesh the plain algorithm refuses";
            } catch (const std::out_of_range& e) {
                EXPECT_NE(std::string(e.what()).find("mesh \"" + input.name + "\": face "), std::string::npos)
                    << e.what();
            }
            return std::nullopt;
        }
        MeshX fast = CatmullClark::Subdivide(input, With(rule));
        EXPECT_TRUE(SameMesh(fast, *plain));
        ++compared;
        return fast;
    };
    for (auto& [name, mesh] : shapes) {
        for (Boundary rule : {Boundary::normal, Boundary::fixCorners, Boundary::fixBoundaries}) {
            SCOPED_TRACE(name + ", rule " + std::to_string(static_cast<int>(rule)));
            // A fresh copy for every rule, so nothing the library does to its input carries over
            // to the next one.
            MeshX input = mesh;
            std::optional<MeshX> once = compare(input, mesh, rule);
            if (once) {
                // and a second step from there, where every face is a quad
                MeshX again = *once;
                compare(again, *once, rule);
            }
        }
    }
    // 512 shapes under 3 rules with up to 2 steps allow at most 3072 comparisons; the rest are
    // refusals.
    EXPECT_GT(compared, 1000);
}

TEST(CatmullClark, MeshesBeyondTheKeyLimitsStillGetEveryPoint) {
    // A pentagon in each of two submeshes: with 32-bit keys, corner 4 of the second submesh's
    // pentagon would take the key of corner 0 of the first's.
    MeshX mesh;
    mesh.content = VertexContent::pos;
    mesh.StartBuilding();
    for (int i = 0; i < 10; ++i) {
        Vertex v;
        // The first pentagon lies at z = 0 and the second at z = 1, so a point's height later
        // tells which submesh it belongs to.
        v.position = {std::cos(static_cast<float>(i)), std::sin(static_cast<float>(i)), i < 5 ? 0.0f : 1.0f};
        mesh.AddVertex(v, true);
    }
    mesh.FinishBuilding();
    mesh.submeshes.push_back({{{0, 1, 2, 3, 4}}});
    mesh.submeshes.push_back({{{5, 6, 7, 8, 9}}});
    MeshX input = mesh;
    MeshX result = CatmullClark::Subdivide(input);
    // The library must equal the reference run with its third argument true and differ from the
    // run without it; the second check proves that this mesh really meets the clash of keys.
    EXPECT_TRUE(SameMesh(result, PlainReference::Subdivide(mesh, {}, true)));
    EXPECT_FALSE(SameMesh(result, PlainReference::Subdivide(mesh, {})));
    // each submesh's quads use only its own points
    for (int32_t s = 0; s < 2; ++s) {
        for (int32_t f = 0; f < 5; ++f) {
            for (int32_t v : FaceAt(result, s, f)) {
                EXPECT_EQ(result.positions[result.posIndices[v]].z == 0.0f, s == 0) << "vertex " << v;
            }
        }
    }
}

TEST(CatmullClark, PositionsNoFaceUsesStayInPlace) {
    // Taken literally the interior rule divides by the k = 0 face corners there and gives NaN.
    MeshX quad = Shapes::Quad();
    quad.StartBuilding();
    // Five positions but only four vertices: nothing refers to position 4, so no face or edge
    // contributes to it.
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 6, 7}};
    quad.posIndices = {0, 1, 2, 3};
    quad.FinishBuilding();
    MeshX result = CatmullClark::Subdivide(quad);
    EXPECT_EQ(result.positions[4], glm::vec3(5, 6, 7));
}

TEST(CatmullClark, MeshVerticesRegistersByKey) {
    MeshX mesh;
    mesh.content = VertexContent::pos | VertexContent::normal | VertexContent::uv0;
    // Normals come from the shared position here, while the texture coordinates come from each
    // keyed vertex.
    mesh.normalPerPosition = true;
    mesh.StartBuilding();
    CatmullClark::MeshVertices points(mesh);
    Vertex position, a, b;
    position.position = {1, 2, 3};
    position.normal = {0, 1, 0};
    a.uv0 = {0.25f, 0};
    b.uv0 = {0.75f, 0};
    std::vector<CatmullClark::MeshVertices::VertexKeyPair> pairs = {{a, 10}, {b, 12}};
    // Adds one position with two vertices on it, found again under the keys 10 and 12 rather than
    // by their index.
    points.AddVertices(position, pairs);
    EXPECT_EQ(mesh.positions.size(), 1u);
    EXPECT_EQ(points.GetVertex(12).uv0, glm::vec2(0.75f, 0));
    EXPECT_EQ(points.GetVertex(10).normal, glm::vec3(0, 1, 0));
    // The mask limits what is read, so the position keeps its zero default although (1,2,3) is
    // stored.
    EXPECT_EQ(points.GetVertex(10, VertexContent::uv0).position, glm::vec3(0.0f));
    std::vector<CatmullClark::MeshVertices::VertexKeyPair> again = {{b, 10}};
    points.AddVertices(position, again);  // replaces the entry of key 10
    // The first call made vertices 0 and 1; this one appends vertex 2 and points key 10 at it
    // instead of overwriting vertex 0.
    EXPECT_EQ(points.vertexIndices.At(10), 2);
    EXPECT_THROW(points.GetVertex(11), std::out_of_range);
}
