/*
 * Loads small mesh descriptions written as JSON and checks both the triangles they become and the
 * errors that bad ones raise. The fixture's Load puts the text in a temporary file and reads it
 * back under the asset name "Meshes/Test", with the fixture's engine supplying the assets. ErrorOf
 * runs Load and turns a thrown AssetError into its message, so the table of bad inputs can be
 * compared as plain text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <string>

#include "platform/assets/AssetError.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshCage.h"

namespace {
namespace fs = std::filesystem;

class MeshCageTest : public ::testing::Test {
protected:
    std::shared_ptr<MeshCage> Load(const std::string& json) {
        fs::path file = fs::temp_directory_path() / ("cage-" + std::to_string(::getpid()) + ".mesh.json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadFile opens it.
        std::ofstream(file) << json;
        auto cage = MeshCage::LoadFile(file, "Meshes/Test", engine.assets);
        fs::remove(file);
        return cage;
    }
    // The message of the error the file raises, or "" when it loads.
    std::string ErrorOf(const std::string& json) {
        try {
            Load(json);
        } catch (const AssetError& e) {
            return e.what();
        }
        // An empty message contains none of the expected pieces, so a bad cage that loads without
        // error fails its case.
        return "";
    }

    Engine engine{BOMBTAG_TEST_ASSETS};
};

// Four positions without the enclosing braces, so that each case can add its own faces; valid
// indices are 0 to 3.
const char* unitSquare = R"("positions": [[0,0,0],[0,0,1],[1,0,1],[1,0,0]])";
}  // namespace

TEST_F(MeshCageTest, AQuadBecomesTwoFlatTrianglesFacingAlongItsWinding) {
    // a quad and a triangle beside it, sharing one edge and facing the same way
    auto cage =
        Load(R"({"positions": [[0,0,0],[0,0,1],[1,0,1],[1,0,0],[2,0,0.5]], "faces": [[0,1,2,3], [3,2,4]]})");
    const Mesh& mesh = *cage->mesh;
    EXPECT_EQ(mesh.name, "Meshes/Test");
    ASSERT_EQ(mesh.VertexCount(), 7) << "every face has corners of its own";
    ASSERT_EQ(mesh.SubmeshCount(), 1);
    // The quad's corners become vertices 0 to 3 and are split from its first corner into 0,1,2 and
    // 0,2,3. The triangle gets vertices 4 to 6 even though it shares two positions with the quad,
    // which makes 4 + 3 = 7.
    EXPECT_EQ(mesh.Triangles(0), (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        const auto& p = mesh.Vertices();
        // Both faces lie in the plane y = 0, so the first triangle's direction serves for each
        // vertex: (0,0,1) cross (1,0,1) is (0,1,0).
        glm::vec3 facing = glm::cross(p[1] - p[0], p[2] - p[0]);
        EXPECT_NEAR(glm::dot(mesh.Normals()[v], glm::normalize(facing)), 1.0f, 1e-6f);
    }
}

TEST_F(MeshCageTest, ABadCageNamesItsFileAndTheBadNode) {
    struct Case {
        std::string json;
        std::string names;
    };
    std::string square = unitSquare;
    // Some inputs sit just past a limit. The unfinished text has 15 characters, so its error is at
    // column 16; 1e39 does not fit a float, while 1e38 does but exceeds the coordinate limit;
    // points 1e-45 apart are distinct, yet their cross product underflows to zero area.
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {"{\"positions\": [", "line 1, column 16: not valid JSON"},
        {"{" + square + ", \"faces\": [[0,1,2]], \"faces\": [[0,1,2]]}", "the key \"faces\" appears twice"},
        {std::string(300, '['), "nested deeper than 256 levels"},
        {"{\"faces\": [[0,1,2]]}", "/positions"},
        {"{" + square + "}", "/faces"},
        {"{" + square + ", \"faces\": [[0,1,4]]}", "/faces/0/2: expected a position index below 4"},
        {"{" + square + ", \"faces\": [[0,1,2], [0,-1,2]]}", "/faces/1/1"},
        {"{" + square + ", \"faces\": [[0,1]]}", "/faces/0: expected a triangle or a quad"},
        {"{" + square + ", \"faces\": [[0,1,2,3,0]]}", "/faces/0: expected a triangle or a quad"},
        {"{" + square + ", \"faces\": [[0,1.5,2]]}", "/faces/0/1"},
        {R"({"positions": [[0,0,0],[0,1],[1,0,0]], "faces": [[0,1,2]]})", "/positions/1"},
        {R"({"positions": [[0,0,0],[0,"a",0],[1,0,0]], "faces": [[0,1,2]]})", "/positions/1"},
        {R"({"positions": [[0,0,0],[0,1e39,0],[1,0,0]], "faces": [[0,1,2]]})", "/positions/1"},
        // shapes smoothing cannot take
        {"{" + square + ", \"faces\": [[0,0,0]]}", "/faces/0: corners 0 and 1 are one point"},
        {"{" + square + ", \"faces\": [[0,1,1,2]]}", "/faces/0: corners 1 and 2 are one point"},
        {"{" + square + ", \"faces\": [[0,1,2], [0,2,3], [2,1,0]]}",
         "/faces/2: its edge from position 0 to 2 already runs the same way in face 1"},
        {"{" + square + ", \"faces\": [[0,1,2,3], [0,1,2,3]]}", "/faces/1: its edge from position 0 to 1"},
        {R"({"positions": [[1,1,1],[1,1,1],[1,1,1]], "faces": [[0,1,2]]})",
         "/faces/0: corners 0 and 1 are one point"},
        {R"({"positions": [[0,0,0],[1e-45,0,0],[0,1e-45,0]], "faces": [[0,1,2]]})",
         "/faces/0: the face has no area"},
        {R"({"positions": [[0,0,0],[1,0,0],[2,0,0]], "faces": [[0,1,2]]})", "/faces/0: the face has no area"},
        {R"({"positions": [[0,0,0],[1e38,0,0],[0,1e38,0]], "faces": [[0,1,2]]})",
         "/positions/1: the coordinate is beyond 1e18"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.json);
        EXPECT_NE(message.find("Meshes/Test.mesh.json"), std::string::npos) << c.json << " -> " << message;
        EXPECT_NE(message.find(c.names), std::string::npos) << c.json << " -> " << message;
    }
}
