/*
 * Adds SmoothMesh to objects and checks the mesh that takes the place of the one they held. The
 * swap happens as the component is added, so the source mesh must be assigned before that. Results
 * are shared per source mesh and step count, which the tests establish by comparing pointers.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "look/SmoothMesh.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace {
class SmoothMeshTest : public ::testing::Test {
protected:
    // An object drawing `mesh`, smoothed (two steps, the default) as its smoothing is added.
    MeshRenderer& Smoothed(const std::shared_ptr<Mesh>& mesh) {
        SceneObject& object = engine.scene.CreateObject("part");
        auto& renderer = object.Add<MeshRenderer>();
        renderer.mesh = mesh;
        object.Add<SmoothMesh>();
        return renderer;
    }

    Engine engine{BOMBTAG_TEST_ASSETS};
};
}  // namespace

TEST_F(SmoothMeshTest, ACubeCageBecomesARoundedShapeWithSmoothNormals) {
    auto cube = Primitives::Make(PrimitiveShape::Cube);
    const Mesh& rounded = *Smoothed(cube).mesh;
    // Without a replaced mesh the checks below would only measure the cage, so the test stops
    // here.
    ASSERT_NE(&rounded, cube.get());
    // two steps: 6 quads become 96, drawn as 192 triangles
    EXPECT_EQ(rounded.Triangles(0).size(), 192u * 3u);
    // Starts beyond the cube's corners, which lie about 0.87 from the middle, so the first vertex
    // already lowers it.
    float nearest = 1.0f;
    for (int v = 0; v < rounded.VertexCount(); ++v) {
        glm::vec3 p = rounded.Vertices()[v];
        nearest = std::min(nearest, glm::length(p));
        // inside the cage, and each point's normal points away from the middle, not along a cube face
        EXPECT_LE(std::abs(p.x), 0.5f + 1e-5f);
        EXPECT_NEAR(glm::length(rounded.Normals()[v]), 1.0f, 1e-4f);
        // A flat face normal at a cube corner would reach only 1/√3, about 0.58, and fail.
        EXPECT_GT(glm::dot(rounded.Normals()[v], glm::normalize(p)), 0.7f) << "at vertex " << v;
    }
    EXPECT_GT(nearest, 0.25f) << "the shape keeps its body";
}

TEST_F(SmoothMeshTest, CopiesOfATemplateShareOneSmoothedMesh) {
    auto cage = Primitives::Make(PrimitiveShape::Cube);
    auto first = Smoothed(cage).mesh;
    auto second = Smoothed(cage).mesh;
    EXPECT_EQ(first, second) << "smoothed once, then shared";
    EXPECT_NE(SmoothMesh::Smoothed(cage, 1), first) << "another step count is another mesh";
    // The same shape in a separate Mesh object: sharing goes by the source's identity, not its
    // contents.
    auto other = Primitives::Make(PrimitiveShape::Cube);
    EXPECT_NE(Smoothed(other).mesh, first) << "another source is another mesh";
}

TEST_F(SmoothMeshTest, NoStepsKeepTheMeshAndAMeshHolderIsSmoothedToo) {
    auto cage = Primitives::Make(PrimitiveShape::Cube);
    EXPECT_EQ(SmoothMesh::Smoothed(cage, 0), cage);

    SceneObject& object = engine.scene.CreateObject("held");
    // This object has no renderer, so the holder's mesh is the one to swap.
    object.Add<MeshHolder>().sharedMesh = cage;
    object.Add<SmoothMesh>();
    EXPECT_NE(object.Get<MeshHolder>()->sharedMesh, cage);
    // Asking directly for two steps returns the same pointer, so the holder path shares its
    // results as well.
    EXPECT_EQ(object.Get<MeshHolder>()->sharedMesh, SmoothMesh::Smoothed(cage, 2));
}
