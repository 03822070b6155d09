/*
 * Drives mesh smoothing through scene objects: an object's mesh holder is looked up, its shared
 * mesh is subdivided and the holder is pointed at the result. The mesh it held before must stay
 * unchanged, since others may share it. The failures are checked by exception type and by message,
 * because the message has to name the object or mesh at fault.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "mesh/engine/CatmullClarkScene.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshHolder.h"
#include "platform/scene/SceneObject.h"
#include "tests/mesh/Shapes.h"

using namespace Kelda;

namespace {

// Returns the text of the exception CheckMeshFilter throws, or an empty string if it throws none,
// so a missing exception fails the text checks as well.
std::string ErrorOf(Ref<SceneObject> obj) {
    try {
        CatmullClarkScene::CheckMeshFilter(obj);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(CatmullClarkScene, ReplacesTheSharedMeshAndLeavesTheOldOneAlone) {
    Engine engine{"."};
    SceneObject& object = engine.scene.CreateObject("crate");
    MeshHolder& holder = object.Add<MeshHolder>();
    holder.sharedMesh = std::make_shared<Mesh>(Shapes::EngineCube());
    std::shared_ptr<Mesh> old = holder.sharedMesh;

    // Zero iterations must leave the very same mesh object in the holder, not an equal copy.
    CatmullClarkScene::Subdivide(Ref<SceneObject>(object), 0, {});
    EXPECT_EQ(holder.sharedMesh, old);
    CatmullClarkScene::Subdivide(Ref<SceneObject>(object), 1, {});
    ASSERT_NE(holder.sharedMesh, old);
    EXPECT_EQ(holder.sharedMesh->name, "cube/s1");
    // Six sides give 24 quads after one step, and each quad is drawn as two triangles of three
    // indices, 144 in all.
    EXPECT_EQ(holder.sharedMesh->Triangles(0).size(), 24u * 6);
    EXPECT_EQ(old->VertexCount(), 24);
    // The addresses are compared because the check must hand back the object's own holder, not a
    // copy.
    EXPECT_EQ(&CatmullClarkScene::CheckMeshFilter(Ref<SceneObject>(object)), &holder);
}

TEST(CatmullClarkScene, CheckMeshFilterNamesWhatIsMissing) {
    Engine engine{"."};
    SceneObject& bare = engine.scene.CreateObject("bare");
    SceneObject& empty = engine.scene.CreateObject("empty");
    empty.Add<MeshHolder>();
    EXPECT_THROW(CatmullClarkScene::CheckMeshFilter(nullptr), std::invalid_argument);
    EXPECT_NE(ErrorOf(nullptr).find("no scene object specified"), std::string::npos);
    EXPECT_NE(ErrorOf(bare).find("no mesh holder component found for bare"), std::string::npos);
    EXPECT_EQ(ErrorOf(empty), "No mesh set to empty");
    EXPECT_THROW(CatmullClarkScene::Subdivide(Ref<SceneObject>(empty), 1, {}), std::runtime_error);
    // With zero iterations there is nothing to do, so even a null object is accepted; the object
    // is only demanded once there is a step to make.
    EXPECT_NO_THROW(CatmullClarkScene::Subdivide(Ref<SceneObject>(nullptr), 0, {}));
}

// Points near the float limit average to infinity: the engine mesh is refused by name, not drawn as
// nothing.
TEST(CatmullClarkScene, AResultBeyondTheFloatRangeIsRefusedWithTheMeshNamed) {
    Mesh cube = Shapes::EngineCube();
    cube.name = "Meshes/Huge";
    std::vector<glm::vec3> far = cube.Vertices();
    // Every x ends up near 3.3e38, still below the largest float of about 3.4e38, but adding two
    // of them for an average gives about 6.6e38, which overflows to infinity.
    for (glm::vec3& v : far)
        v = v * 1e37f + glm::vec3(3.3e38f, 0.0f, 0.0f);
    cube.SetVertices(far);
    try {
        CatmullClark::Subdivide(cube, 1, {});
        ADD_FAILURE() << "smoothed into infinity";
    } catch (const std::domain_error& error) {
        EXPECT_NE(std::string(error.what()).find("mesh \"Meshes/Huge\": the result leaves the float range"),
                  std::string::npos)
            << error.what();
    }
}
