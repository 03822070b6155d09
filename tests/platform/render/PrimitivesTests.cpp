/*
 * Checks the built-in shapes, the renderer component that draws with them and the materials it
 * uses. The shape tests measure generated meshes directly, without an engine. The renderer tests
 * parse templates against a temporary asset folder, spawn the result into a scene and look at the
 * mesh and materials it ended up with. The last test covers the mapping between material property
 * names and numbers, which the colour setters and getters can use interchangeably.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "../../support/TempAssets.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

using ::testing::HasSubstr;

namespace {
struct ShapeCase {
    PrimitiveShape shape;
    glm::vec3 size;  // of its bounding box
};
}  // namespace

TEST(Primitives, ShapesHaveTheirSizesOutwardNormalsAndClockwiseFaces) {
    const ShapeCase cases[] = {
        {PrimitiveShape::Cube, {1, 1, 1}},    {PrimitiveShape::Sphere, {1, 1, 1}},
        {PrimitiveShape::Capsule, {1, 2, 1}}, {PrimitiveShape::Cylinder, {1, 2, 1}},
        {PrimitiveShape::Plane, {10, 0, 10}}, {PrimitiveShape::Quad, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        auto mesh = Primitives::Make(c.shape);
        SCOPED_TRACE(mesh->name);
        const auto& v = mesh->Vertices();
        ASSERT_GT(v.size(), 3u);
        ASSERT_EQ(mesh->Normals().size(), v.size());
        ASSERT_EQ(mesh->UVs(0).size(), v.size());
        ASSERT_EQ(mesh->Tangents().size(), v.size());
        // The bounds start inside out, so the first vertex replaces both of them.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (glm::vec3 p : v) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // For the capsule, corners at (-0.5,-1,-0.5) and (0.5,1,0.5) differ by (1,2,1), the
        // expected size, and add up to zero, which the next check uses to prove the shape is
        // centred.
        EXPECT_NEAR(glm::length(hi - lo - c.size), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(hi + lo), 0.0f, 1e-3f) << "centred on its origin";
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(glm::length(mesh->Normals()[i]), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(glm::vec3(mesh->Tangents()[i]), mesh->Normals()[i]), 0.0f, 1e-3f);
        }
        ASSERT_EQ(mesh->SubmeshCount(), 1);
        const auto& t = mesh->Triangles(0);
        ASSERT_EQ(t.size() % 3, 0u);
        for (std::size_t k = 0; k < t.size(); k += 3) {
            glm::vec3 a = v[t[k]], b = v[t[k + 1]], d = v[t[k + 2]];
            // On curved shapes the three corners have different normals, so their sum stands for
            // the outward direction of the triangle. The strict comparison below also rejects a
            // triangle without area, whose cross product is zero.
            glm::vec3 n = mesh->Normals()[t[k]] + mesh->Normals()[t[k + 1]] + mesh->Normals()[t[k + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), n), 0.0f) << "triangle " << k / 3;
        }
    }
}

TEST(Primitives, QuadFacesBackwardsAndPlaneFacesUp) {
    EXPECT_EQ(Primitives::Make(PrimitiveShape::Quad)->Normals().front(), glm::vec3(0, 0, -1));
    EXPECT_EQ(Primitives::Make(PrimitiveShape::Plane)->Normals().front(), glm::vec3(0, 1, 0));
    // Two requests for the same shape must give equal results; the template test below relies on
    // this to recognise its sphere.
    EXPECT_EQ(Primitives::Shared(PrimitiveShape::Cube), Primitives::Shared(PrimitiveShape::Cube));
}

namespace {
class MeshRendererTest : public ::testing::Test {
protected:
    // The template parser looks up component types by name, so the platform's components are
    // registered before each test body parses anything.
    void SetUp() override { RegisterPlatformComponents(engine.registry); }
    std::string ErrorOf(const std::string& json) {
        try {
            Template::Parse(json, "T.json", engine.assets);
        } catch (const AssetError& e) {
            return e.what();
        }
        // The text matches none of the expected messages, so a template that parses by mistake
        // shows up plainly in the failure output. Exceptions other than AssetError are not caught
        // here and fail the test themselves.
        return "no error";
    }
    // Must be declared before the engine, which is constructed from this folder's path; members
    // are built in declaration order and destroyed in reverse.
    TempAssets files;
    Engine engine{files.root};
};
}  // namespace

TEST_F(MeshRendererTest, TemplatesNameShapesAndMaterialsAndBadOnesAreNamed) {
    // The template names this material without its ".mat.json" ending. The colour gives no alpha,
    // and the check below expects it to come out as 1.
    files.Write("Materials/Red.mat.json", R"({"colors": {"_Color": "#FF0000"}})");
    auto prefab = Template::Parse(
        R"({"name": "box",
            "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["Materials/Red"]}]})",
        "T.json", engine.assets);
    SceneObject& box = engine.scene.Spawn(*prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
    auto* renderer = box.Get<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, Primitives::Shared(PrimitiveShape::Sphere));
    EXPECT_EQ(renderer->MaterialFor(0)->color(), (Color{1, 0, 0, 1}));
    // The list holds one material, so index 3 lies past its end and falls back to entry 0.
    EXPECT_EQ(renderer->MaterialFor(3), renderer->MaterialFor(0)) << "the last material serves the rest";

    EXPECT_THAT(ErrorOf(R"({"name": "x", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]})"),
                HasSubstr("T.json: /components/0/mesh: unknown mesh \"Teapot\""));
    EXPECT_THAT(ErrorOf(R"({"name": "x", "components": [{"type": "MeshRenderer", "materials": ["Nope"]}]})"),
                HasSubstr("/components/0/materials/0: no asset \"Nope\""));
}

TEST_F(MeshRendererTest, OwnMaterialsChangeWithoutTouchingTheSharedOnes) {
    auto shared = std::make_shared<Material>();
    shared->SetColor("_Color", Color{0, 1, 0, 1});
    SceneObject& a = engine.scene.CreateObject("a");
    SceneObject& b = engine.scene.CreateObject("b");
    auto& first = a.Add<MeshRenderer>();
    auto& second = b.Add<MeshRenderer>();
    // Both renderers start with the same material object. Calling material() on the first gives it
    // one of its own, so turning that red leaves the second renderer and the shared material
    // green.
    first.sharedMaterials = second.sharedMaterials = {shared};
    first.material().SetColor("_Color", Color{1, 0, 0, 1});
    EXPECT_EQ(first.MaterialFor(0)->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(second.MaterialFor(0)->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(shared->color(), (Color{0, 1, 0, 1}));

    int id = Material::PropertyToID("_Color2");
    EXPECT_EQ(Material::PropertyToID("_Color2"), id);
    // Written by number and read back by name, so both ways must reach the same stored colour.
    shared->SetColor(id, Color{0, 0, 1, 1});
    EXPECT_EQ(shared->GetColor("_Color2"), (Color{0, 0, 1, 1}));
}

namespace {
TEST(MaterialProperties, KnownNamesKeepTheirNumbersAndOthersAreRefusedByName) {
    for (const char* name :
         {"_Color", "_Color1", "_Color2", "_ColorDimCurve", "_Glossiness", "_Cull", "_OutlineColor"}) {
        int id = Material::PropertyToID(name);
        EXPECT_EQ(Material::PropertyName(id), name);
        EXPECT_EQ(Material::PropertyToID(name), id) << name;
    }
    EXPECT_NE(Material::PropertyToID("_Color1"), Material::PropertyToID("_Color2"));
    try {
        Material::PropertyToID("_Sparkle");
        // Reached only when the lookup does not throw; without it the test would pass silently in
        // that case.
        ADD_FAILURE() << "an unknown property got a number";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"_Sparkle\""), std::string::npos) << e.what();
    }
    // The values lie below and above the accepted range. Giving a property the number 7 would
    // break this check, so the list has to change with it.
    for (int id : {-1, 7, 1000})
        EXPECT_THROW(Material::PropertyName(id), std::out_of_range) << id;
}
}  // namespace
