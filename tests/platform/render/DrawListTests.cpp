#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Primitives.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace {
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& eye = engine.scene.CreateObject("camera");
        eye.tag = Camera::mainTag;
        eye.Add<Camera>();
    }
    MeshRenderer& AddMesh(glm::vec3 at, Color color) {
        SceneObject& object = engine.scene.CreateObject("mesh");
        object.transform.SetPosition(at);
        auto& renderer = object.Add<MeshRenderer>();
        renderer.mesh = Primitives::Shared(PrimitiveShape::Cube);
        renderer.material().SetColor("_Color", color);
        return renderer;
    }
    SpriteRenderer& AddSprite(glm::vec3 at, float alpha) {
        SceneObject& object = engine.scene.CreateObject("sprite");
        object.transform.SetPosition(at);
        auto& sprite = object.Add<SpriteRenderer>();
        sprite.color = Color{1, 1, 1, alpha};
        return sprite;
    }
    DrawList Build() {
        DrawList list;
        list.Build(engine, atlas);
        return list;
    }

    Engine engine{BOMBTAG_TEST_ASSETS};
    GlyphAtlas atlas;
};
}  // namespace

TEST_F(DrawListTest, SolidAndBlendedMeshesAreSeparatedAndHiddenOnesLeftOut) {
    AddMesh({0, 0, 5}, Color{1, 0, 0, 1});
    AddMesh({0, 0, 8}, Color{0, 1, 0, 0.5f});
    AddMesh({0, 0, 4}, Color{0, 0, 1, 0.5f});
    AddMesh({0, 0, 6}, Color{1, 1, 1, 1}).object().SetActive(false);
    DrawList list = Build();
    ASSERT_TRUE(list.hasCamera);
    EXPECT_EQ(list.opaqueMeshes.size(), 1u);
    ASSERT_EQ(list.transparentMeshes.size(), 2u);
    EXPECT_GT(list.transparentMeshes[0].depth, list.transparentMeshes[1].depth)
        << "farthest blended mesh first";
}

TEST_F(DrawListTest, SpritesKeepTheirAlphaAndDrawFarthestFirst) {
    AddSprite({0, 0, 3}, 0.25f);
    AddSprite({0, 0, 9}, 0.75f);
    AddSprite({0, 0, 5}, 0.0f);  // invisible: nothing to draw
    DrawList list = Build();
    ASSERT_EQ(list.world.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(list.world.vertices[0].color.w, 0.75f);
    EXPECT_FLOAT_EQ(list.world.vertices[4].color.w, 0.25f);
    for (const DrawBatch& batch : list.world.batches)
        EXPECT_TRUE(batch.fog) << "sprites are fogged like the scene";
}

TEST_F(DrawListTest, ParticlesAndWorldLabelsFaceTheCamera) {
    SceneObject& fx = engine.scene.CreateObject("fx");
    fx.transform.SetPosition({0, 0, 6});
    auto& effect = fx.Add<ParticleEffect>();
    effect.burst = 3;
    effect.speed = 0.0f;
    effect.Play();
    SceneObject& name = engine.scene.CreateObject("name");
    name.transform.SetPosition({0, 1, 6});
    name.Add<WorldText>().text = "Bo";
    DrawList list = Build();
    // three dots and two glyphs
    ASSERT_EQ(list.world.vertices.size(), 4u * 5u);
    for (std::size_t q = 0; q < list.world.vertices.size(); q += 4) {
        // every quad lies in a plane facing the camera: its corners share their depth
        for (int k = 1; k < 4; ++k)
            EXPECT_NEAR(list.world.vertices[q + k].position.z, list.world.vertices[q].position.z, 1e-4f);
    }
}

TEST_F(DrawListTest, WithoutAMainCameraOnlyTheInterfaceIsGathered) {
    engine.scene.FindTagged(Camera::mainTag)->tag = "";
    AddMesh({0, 0, 5}, Color{1, 0, 0, 1});
    DrawList list = Build();
    EXPECT_FALSE(list.hasCamera);
    EXPECT_TRUE(list.opaqueMeshes.empty());
}
