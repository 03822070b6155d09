/*
 * Builds meshes piece by piece and reads them back, then checks their text dump. A mesh is given
 * its content mask first, then StartBuilding, then positions and vertices, then FinishBuilding;
 * the mask decides which of a vertex's fields are stored. Positions and vertices are separate
 * lists, and vertices link to positions by index, so several can share one. The dump goes line by
 * line to a log or, without one, to standard error, and its exact layout is fixed here.
 */
#include <gtest/gtest.h>

#include "mesh/MeshX.h"
#include "mesh/TraceLog.h"
#include "mesh/engine/DebugLogTrace.h"
#include "platform/log/DebugLog.h"
#include "tests/mesh/Shapes.h"

using namespace Kelda;

namespace {

// The tangent and uv1 are the same for every vertex, so a test can tell whether they were stored
// or left at zero.
Vertex MakeVertex(int32_t posIndex, glm::vec3 position, glm::vec3 normal) {
    Vertex v;
    v.posIndex = posIndex;
    v.position = position;
    v.normal = normal;
    v.tangent = {0, 0, 1};
    v.uv1 = {0.5f, 0.25f};
    return v;
}

}  // namespace

TEST(MeshXBuilding, NormalsFollowPositionsOnlyWhenNormalsArePerPosition) {
    for (bool perPosition : {false, true}) {
        MeshX mesh;
        mesh.content = VertexContent::pos | VertexContent::normal;
        mesh.normalPerPosition = perPosition;
        mesh.StartBuilding();
        // The posIndex of 7 plays no part: a new position gets the next free index, here 0.
        EXPECT_EQ(mesh.AddPosition(MakeVertex(7, {1, 2, 3}, {0, 1, 0})), 0);
        EXPECT_EQ(mesh.normals.size(), perPosition ? 1u : 0u);
        EXPECT_EQ(mesh.AddVertex(MakeVertex(0, {}, {1, 0, 0})), 0);
        EXPECT_EQ(mesh.normals.size(), 1u);
        // Per position, the normal came in with AddPosition and the vertex's own (1,0,0) is
        // dropped; otherwise the position's is dropped and the vertex's kept. Either way exactly
        // one normal is stored.
        EXPECT_EQ(mesh.normals[0], perPosition ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    }
}

TEST(MeshXBuilding, AddVertexWithPositionLinksToTheNewPosition) {
    MeshX mesh;
    mesh.content = VertexContent::pos | VertexContent::tangent | VertexContent::uv1;
    mesh.StartBuilding();
    mesh.AddPosition(MakeVertex(0, {9, 9, 9}, {}));
    // The flag adds the vertex's position too and links to it, so the posIndex of 42 is replaced
    // by 1, the place after the position already there.
    EXPECT_EQ(mesh.AddVertex(MakeVertex(42, {1, 2, 3}, {}), true), 0);
    EXPECT_EQ(mesh.posIndices[0], 1);
    EXPECT_EQ(mesh.positions[1], glm::vec3(1, 2, 3));
    EXPECT_EQ(mesh.tangents[0], glm::vec3(0, 0, 1));
    EXPECT_EQ(mesh.uvs1[0], glm::vec2(0.5f, 0.25f));
    EXPECT_TRUE(mesh.uvs0.empty());
    EXPECT_TRUE(mesh.normals.empty());
    mesh.FinishBuilding();
    EXPECT_FALSE(mesh.buildMode);
}

TEST(MeshXBuilding, VertexCountIsMinusOneUntilBuildingStarts) {
    MeshX mesh;
    EXPECT_EQ(mesh.vertexCount(), -1);
    mesh.content = VertexContent::pos;
    mesh.StartBuilding();
    EXPECT_TRUE(mesh.buildMode);
    EXPECT_EQ(mesh.vertexCount(), 0);
    mesh.AddVertex(Vertex{}, true);
    EXPECT_EQ(mesh.vertexCount(), 1);
}

TEST(MeshXBuilding, GettersReadOnlyWhatTheMaskAndContentAllow) {
    MeshX mesh;
    mesh.content = VertexContent::pos | VertexContent::normal | VertexContent::tangent | VertexContent::uv1;
    mesh.StartBuilding();
    // Position 0 is added alone and vertex 0 links to it; vertex 1 then brings its own position 1.
    mesh.AddPosition(MakeVertex(0, {5, 5, 5}, {}));
    mesh.AddVertex(MakeVertex(0, {}, {}));
    mesh.AddVertex(MakeVertex(0, {1, 2, 3}, {0, 0, 1}), true);
    mesh.FinishBuilding();

    Vertex none = mesh.GetVertex(1, VertexContent::none);
    // The link to the position is filled in even when the mask asks for nothing; the other fields
    // stay zero.
    EXPECT_EQ(none.posIndex, 1);
    EXPECT_EQ(none.position, glm::vec3(0.0f));
    EXPECT_EQ(none.normal, glm::vec3(0.0f));
    EXPECT_EQ(none.tangent, glm::vec3(0.0f));
    EXPECT_EQ(none.uv1, glm::vec2(0.0f));

    Vertex all = mesh.GetVertex(1);
    EXPECT_EQ(all.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(all.normal, glm::vec3(0, 0, 1));
    EXPECT_EQ(all.uv1, glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(all.uv0, glm::vec2(0.0f));  // not in content

    Vertex position = mesh.GetPosition(1);
    // Position 1 was asked for, yet posIndex stays 0: it is not set to the index given.
    EXPECT_EQ(position.posIndex, 0);
    EXPECT_EQ(position.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(position.normal, glm::vec3(0.0f));  // normals are per vertex

    // With the flag set, this links vertex 0 to position 1 and also overwrites that position,
    // which vertex 1 shares and so moves with it.
    mesh.SetVertex(0, MakeVertex(1, {7, 8, 9}, {1, 0, 0}), true);
    EXPECT_EQ(mesh.posIndices[0], 1);
    EXPECT_EQ(mesh.positions[1], glm::vec3(7, 8, 9));
    EXPECT_EQ(mesh.normals[0], glm::vec3(1, 0, 0));
    ASSERT_EQ(mesh.GetVertices(std::vector<int32_t>{1, 0}).size(), 2u);
    // The vertices come back in the order asked for, so entry 1 is vertex 0 with its new normal.
    EXPECT_EQ(mesh.GetVertices(std::vector<int32_t>{1, 0})[1].normal, glm::vec3(1, 0, 0));
}

TEST(MeshXBuilding, TraceWritesOneLinePerItem) {
    MeshX mesh = Shapes::Quad();
    // The values show the number format: four decimals with rounding, so 0.123456 prints as
    // 0.1235.
    mesh.positions[1] = {1.0f, -0.5f, 0.123456f};
    DebugLog log;
    mesh.Trace(TraceToDebugLog(log));
    std::vector<std::string> expected = {
        "Positions:",
        "    0: (0.0000, 0.0000, 0.0000)",
        "    1: (1.0000, -0.5000, 0.1235)",
        "    2: (1.0000, 1.0000, 0.0000)",
        "    3: (0.0000, 1.0000, 0.0000)",
        "Vertices:",
        "    0: pos 0",
        "    1: pos 1",
        "    2: pos 2",
        "    3: pos 3",
        "Faces:",
        " Submesh: 0",
        "    0: 0 1 2 3",
    };
    EXPECT_EQ(log.Messages(), expected);
}

TEST(MeshXBuilding, TraceKeepsWideNumbersWhole) {
    MeshX mesh;
    mesh.content = VertexContent::pos;
    mesh.StartBuilding();
    for (int i = 0; i < 1001; ++i) {
        mesh.AddVertex(Vertex{}, true);
    }
    mesh.FinishBuilding();
    DebugLog log;
    mesh.Trace(TraceToDebugLog(log));
    // Numbers are padded to three digits after two spaces, so index 1000 widens its line instead
    // of being cut. The first 1 skips the heading of the positions.
    EXPECT_EQ(log.Messages()[1 + 1000], "  1000: (0.0000, 0.0000, 0.0000)");
    // Skips the first heading, the 1001 positions and the heading of the vertices to reach vertex
    // 12.
    EXPECT_EQ(log.Messages()[1 + 1001 + 1 + 12], "   12: pos 12");
}

TEST(MeshXBuilding, TraceWritesToStandardErrorWithoutALog) {
    // A destination made for one log catches nothing traced without it; an empty sink means standard error.
    DebugLog log;
    TraceLog toLog = TraceToDebugLog(log);
    // Capturing has to start before the traces run and ends when the text is fetched below.
    testing::internal::CaptureStderr();
    Shapes::Triangle().Trace();
    Shapes::Triangle().Trace(TraceLog(TraceLog::Sink()));
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_NE(written.find("Positions:\n    0: (0.0000, 0.0000, 0.0000)\n"), std::string::npos);
    EXPECT_NE(written.find("Faces:\n Submesh: 0\n    0: 0 1 2\n"), std::string::npos);
}
