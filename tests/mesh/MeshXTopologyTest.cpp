/*
 * Checks how faces, edges and vertices are found from one another. The tables that a mesh builds
 * for itself are compared with slow, direct scans over many shapes, row order included. Small
 * meshes with known answers then cover the walks, the edge types, stepping round a face and the
 * split into triangles. Edges are named by submesh, face and corner, and the tables must be built
 * before neighbours or edge types are asked for.
 */
#include <gtest/gtest.h>

#include "mesh/MeshX.h"
#include "tests/mesh/PlainReference.h"
#include "tests/mesh/Shapes.h"

using namespace Kelda;

namespace {

std::vector<std::pair<std::string, MeshX>> TableShapes() {
    std::vector<std::pair<std::string, MeshX>> shapes;
    shapes.emplace_back("quad", Shapes::Quad());
    shapes.emplace_back("triangle", Shapes::Triangle());
    shapes.emplace_back("two quads", Shapes::TwoQuads());
    shapes.emplace_back("split two quads", Shapes::TwoQuadsSplit(true, true));
    shapes.emplace_back("cube", Shapes::Cube());
    shapes.emplace_back("split-UV cube", Shapes::SplitUVCube());
    shapes.emplace_back("engine cube", MeshX(Shapes::EngineCube()));
    shapes.emplace_back("torus", Shapes::Torus(3, 5, true));
    shapes.emplace_back("odd", Shapes::Odd());
    shapes.emplace_back("hub", Shapes::Hub(40));
    // The seed is part of the name, so a failure message tells which shape to build again.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        shapes.emplace_back("tangle " + std::to_string(seed), Shapes::Tangle(seed));
    }
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        shapes.emplace_back("crowded tangle " + std::to_string(seed), Shapes::CrowdedTangle(seed));
    }
    return shapes;
}

// Copies each row into a plain vector, so that whole tables can be compared with the reference by
// ==, order within rows included.
std::vector<std::vector<Edge>> Rows(const JaggedArray<Edge>& table) {
    std::vector<std::vector<Edge>> rows;
    for (int32_t r = 0; r < table.Count(); ++r) {
        rows.emplace_back(table[r].begin(), table[r].end());
    }
    return rows;
}

std::vector<std::vector<int32_t>> Rows(const JaggedArray<int32_t>& table) {
    std::vector<std::vector<int32_t>> rows;
    for (int32_t r = 0; r < table.Count(); ++r) {
        rows.emplace_back(table[r].begin(), table[r].end());
    }
    return rows;
}

}  // namespace

TEST(MeshXTopology, FastTablesMatchThePlainScans) {
    for (auto& [name, mesh] : TableShapes()) {
        SCOPED_TRACE(name);
        mesh.InitHelpers();
        ASSERT_TRUE(mesh.helpersInited());
        PlainReference::Tables plain = PlainReference::InitHelpers(mesh);
        EXPECT_EQ(Rows(mesh.vertexEdges), plain.vertexEdges);
        EXPECT_EQ(Rows(mesh.positionVertices), plain.positionVertices);
        // Where several edges could match, the neighbour depends on search order, so this also
        // holds the fast search to the order of the plain one.
        for (Edge e : mesh.IterAllEdges()) {
            EXPECT_EQ(mesh.GetNeighbor(e), plain.neighbors[e.face.submesh][e.face.index][e.index]);
            EXPECT_EQ(mesh.GetEdgeType(e), PlainReference::GetEdgeType(mesh, plain, e));
        }
    }
}

TEST(MeshXTopology, WalksVisitEveryFaceAndEdgeInOrderAgainAndAgain) {
    MeshX mesh = Shapes::Odd();
    // The new submesh at 1 pushes the second one to 2, hence the jump in the expected faces.
    mesh.submeshes.insert(mesh.submeshes.begin() + 1, Submesh{});  // an empty submesh is skipped
    std::vector<Face> faces;
    // Only the second pass is kept for the check, so a walk that could run just once would leave
    // the list empty.
    for (int pass = 0; pass < 2; ++pass) {
        faces.clear();
        for (Face f : mesh.IterAllFaces()) {
            faces.push_back(f);
        }
    }
    std::vector<Face> expected = {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}};
    EXPECT_EQ(faces, expected);
    std::vector<Edge> edges;
    for (Edge e : mesh.IterAllEdges()) {
        edges.push_back(e);
    }
    ASSERT_EQ(edges.size(), 4u + 4 + 4 + 4 + 6 + 5 + 3 + 4);
    EXPECT_EQ(edges[0], (Edge{{0, 0}, 0}));
    // The first two faces have four edges each, so number 8 is the first edge after the gap.
    EXPECT_EQ(edges[8], (Edge{{2, 0}, 0}));
    EXPECT_EQ(edges.back(), (Edge{{2, 5}, 3}));
}

TEST(MeshXTopology, EdgeTypesOfTwoQuads) {
    MeshX alone = Shapes::Quad();
    alone.InitHelpers();
    for (Edge e : alone.IterAllEdges()) {
        EXPECT_EQ(alone.GetEdgeType(e), EdgeType::boundary);
    }

    // The shared edge runs 1 -> 2 in the first quad (corner 1) and 2 -> 1 in the second (corner 3).
    const Edge front{{0, 0}, 1}, back{{0, 1}, 3};
    struct Case {
        bool splitStart, splitEnd;
        int32_t frontType;
    };
    // The expected number adds 1 if the start of the edge is split and 2 if its end is, giving 3
    // for both.
    for (Case c : {Case{false, false, 0}, Case{true, true, 3}, Case{true, false, 1}, Case{false, true, 2}}) {
        SCOPED_TRACE(testing::Message() << "split start " << c.splitStart << ", end " << c.splitEnd);
        MeshX mesh = Shapes::TwoQuadsSplit(c.splitStart, c.splitEnd);
        mesh.InitHelpers();
        // Neighbours are matched by position, so the two quads stay linked even when they share no
        // vertex along the edge.
        EXPECT_EQ(mesh.GetNeighbor(front), back);
        EXPECT_EQ(mesh.GetNeighbor(back), front);
        EXPECT_EQ(static_cast<int32_t>(mesh.GetEdgeType(front)), c.frontType);
        EXPECT_EQ(mesh.GetEdgeType(back), EdgeType::back);
        EXPECT_EQ(mesh.GetEdgeType(Edge{{0, 0}, 0}), EdgeType::boundary);
    }
}

TEST(MeshXTopology, FaceStepping) {
    const std::vector<int32_t> quad = {0, 1, 2, 3};
    EXPECT_EQ(MeshX::GetNextInFace(quad, 3), 0);
    EXPECT_EQ(MeshX::GetNextInFace(quad, 0, -1), 3);
    EXPECT_EQ(MeshX::GetNextInFace(quad, 9), 0);  // not in the face: the first vertex
    EXPECT_EQ(MeshX::GetIndexInFace(quad, 2), 2);
    EXPECT_EQ(MeshX::GetIndexInFace(quad, 7), -1);

    MeshX mesh = Shapes::Quad();
    EXPECT_EQ(mesh.GetNextInFace(Edge{{0, 0}, 0}, -1), (Edge{{0, 0}, 3}));
    EXPECT_EQ(mesh.GetNextInFace(Edge{{0, 0}, 3}), (Edge{{0, 0}, 0}));

    // a vertex met twice: the edge ends after its first occurrence
    mesh.submeshes[0].faces = {{0, 1, 0, 2}};
    // Vertex 0 sits at corners 0 and 2. Edge 2 starts there, but the search for its end finds
    // corner 0 first and so gives vertex 1, not 2. Edge 3 wraps round to the first corner.
    EXPECT_EQ(mesh.GetEdgeVertexIndices(Edge{{0, 0}, 2}), (std::array<int32_t, 2>{0, 1}));
    EXPECT_EQ(mesh.GetEdgeVertexIndices(Edge{{0, 0}, 3}), (std::array<int32_t, 2>{2, 0}));
}

TEST(MeshXTopology, FacesToTrianglesFansEachFace) {
    FaceList faces = {{0, 1, 2, 3, 4}, {5, 6}, {7, 8, 9}};
    // A face with n corners gives n - 2 triangles, all from its first corner: three for the
    // pentagon, none for the two-corner face and one for the triangle.
    EXPECT_EQ(MeshX::FacesToTriangles(faces), (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 7, 8, 9}));
}
