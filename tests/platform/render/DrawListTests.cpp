/*
 * Checks what a DrawList gathers from a scene: opaque and blended meshes, camera-facing quads for
 * sprites, particles and labels, and blob shadows. Each test fills an engine whose scene already
 * holds a main camera, builds a list from it and inspects the resulting vectors without drawing
 * anything. Quads take four vertices each, so vertex counts and indices in steps of four tell
 * which object a quad belongs to. Where time matters, as with fading particles, the engine is
 * stepped and the list built again.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/BlobShadow.h"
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
    // The alpha of the colour decides which mesh list the object ends up in: 1 is opaque, 0.5 is
    // blended.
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
    // Builds into a new list each time, so nothing from an earlier build carries over, while the
    // glyph atlas is kept for the whole test.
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
    // The blended cubes are at depths 8 and 4. Blending depends on what is already drawn behind,
    // so the farther one has to come first.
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
    // Two visible sprites make 2 * 4 = 8 vertices. Vertex 0 opens the quad of the sprite at depth
    // 9 and vertex 4 that of the one at depth 3, the reverse of the order in which they were
    // added.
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
    // Without speed the dots stay where they are born, and with no step between Play and Build
    // only the burst of three is there to be counted.
    effect.speed = 0.0f;
    effect.Play();
    SceneObject& name = engine.scene.CreateObject("name");
    name.transform.SetPosition({0, 1, 6});
    name.Add<WorldText>().text = "Bo";
    DrawList list = Build();
    // three dots and two glyphs
    ASSERT_EQ(list.world.vertices.size(), 4u * 5u);
    // The camera is not turned and looks along z, so facing it means that all four corners share
    // one world z.
    for (std::size_t q = 0; q < list.world.vertices.size(); q += 4) {
        // every quad lies in a plane facing the camera: its corners share their depth
        for (int k = 1; k < 4; ++k)
            EXPECT_NEAR(list.world.vertices[q + k].position.z, list.world.vertices[q].position.z, 1e-4f);
    }
}

TEST_F(DrawListTest, WithoutAMainCameraOnlyTheInterfaceIsGathered) {
    // Takes the tag away but leaves the camera component in place, so it is the missing tag that
    // empties the scene lists.
    engine.scene.FindTagged(Camera::mainTag)->tag = "";
    AddMesh({0, 0, 5}, Color{1, 0, 0, 1});
    DrawList list = Build();
    EXPECT_FALSE(list.hasCamera);
    EXPECT_TRUE(list.opaqueMeshes.empty());
}

namespace {
// A floor whose top is at `top`, 20 units across, as solid scenery or as a trigger.
void AddFloor(Engine& engine, float top, bool trigger = false, const char* layer = "Default") {
    SceneObject& floor = engine.scene.CreateObject("floor");
    floor.layer = Layers::Index(layer);
    // The box is 1 high and centred on the object, so its centre goes half a unit below the top: a
    // top of 1.5 gives a centre at 1 and a box from 0.5 to 1.5. At z 10 it reaches from z 0 to 20,
    // under the casters of these tests.
    floor.transform.SetPosition({0, top - 0.5f, 10});
    auto& box = floor.Add<BoxCollider>();
    box.size = {20, 1, 20};
    box.isTrigger = trigger;
}

// Returns the shadow component so that a test can set its radius or keep the default.
BlobShadow& AddCaster(Engine& engine, glm::vec3 at) {
    SceneObject& caster = engine.scene.CreateObject("caster");
    caster.transform.SetPosition(at);
    return caster.Add<BlobShadow>();
}
}  // namespace

TEST_F(DrawListTest, AShadowLiesOnTheFirstSolidSceneryBelowItsCasterAndFadesWithHeight) {
    AddFloor(engine, 0.0f);
    AddFloor(engine, 1.5f, true);  // a trigger volume above the floor casts nothing and takes nothing
    AddCaster(engine, {0, 0, 10}).radius = 0.5f;
    // This caster hangs 4 units up, above the trigger's top at 1.5, so the search downwards has to
    // pass through the trigger to reach the floor at 0.
    AddCaster(engine, {3, 4, 10}).radius = 0.5f;
    engine.Step(1.0f / 60);
    DrawList list = Build();
    ASSERT_EQ(list.shadows.vertices.size(), 8u) << "one quad per caster";
    for (const DrawVertex& v : list.shadows.vertices) {
        EXPECT_NEAR(v.position.y, 0.02f, 1e-3f) << "just above the floor's top, under the trigger";
        EXPECT_FLOAT_EQ(v.color.x, 0.0f);
    }
    // Quads come in the order of their casters: vertices 0 to 3 belong to the one on the ground, 4
    // to 7 to the raised one.
    float standing = list.shadows.vertices[0].color.w;
    float raised = list.shadows.vertices[4].color.w;
    EXPECT_NEAR(standing, 0.5f, 1e-4f) << "full strength on the ground";
    EXPECT_LT(raised, standing) << "fainter from higher up";
    // Corners 0 and 2 of a quad are opposite each other, so their distance in x is its full width;
    // a radius of 0.5 gives 1 on the ground.
    float standingWidth = std::abs(list.shadows.vertices[2].position.x - list.shadows.vertices[0].position.x);
    float raisedWidth = std::abs(list.shadows.vertices[6].position.x - list.shadows.vertices[4].position.x);
    EXPECT_NEAR(standingWidth, 1.0f, 1e-3f);
    EXPECT_GT(raisedWidth, standingWidth) << "wider from higher up";
}

TEST_F(DrawListTest, NoShadowWithoutSolidSceneryInReach) {
    struct Case {
        const char* what;
        float floorTop;
        bool trigger;
        const char* layer;
    };
    // Each case fails for one reason only: the first floor is a trigger, the second lies 22 units
    // below the caster at y 2, and the third is solid and near but on the Character layer.
    for (const Case& c : {Case{"only a trigger below", 0.0f, true, "Default"},
                          Case{"the floor out of reach", -20.0f, false, "Default"},
                          Case{"a character below", 0.0f, false, "Character"}}) {
        // A new engine for each case, so that floors and casters of earlier cases cannot add or
        // catch a shadow.
        Engine fresh{BOMBTAG_TEST_ASSETS};
        SceneObject& eye = fresh.scene.CreateObject("camera");
        eye.tag = Camera::mainTag;
        eye.Add<Camera>();
        AddFloor(fresh, c.floorTop, c.trigger, c.layer);
        AddCaster(fresh, {0, 2, 10});
        fresh.Step(1.0f / 60);
        DrawList list;
        list.Build(fresh, atlas);
        EXPECT_TRUE(list.shadows.vertices.empty()) << c.what;
    }
}

TEST_F(DrawListTest, MeshParticlesAreDrawnAsTintedMeshesAndBlendedWhileTheyFade) {
    SceneObject& fx = engine.scene.CreateObject("debris");
    fx.transform.SetPosition({0, 0, 6});
    auto& effect = fx.Add<ParticleEffect>();
    effect.burst = 4;
    // No particles follow the burst, so the count stays at 4 after the engine has run.
    effect.rate = 0.0f;
    effect.speed = 0.0f;
    effect.startSize = 0.5f;
    effect.mesh = Primitives::Shared(PrimitiveShape::Cube);
    effect.startColor = Color{1, 0.5f, 0.25f, 1};
    effect.endColor = Color{1, 0.5f, 0.25f, 0};
    effect.Play();
    DrawList list = Build();
    EXPECT_TRUE(list.world.vertices.empty()) << "no billboards for mesh particles";
    ASSERT_EQ(list.opaqueMeshes.size(), 4u) << "fully opaque at birth";
    EXPECT_FLOAT_EQ(list.opaqueMeshes[0].tint.y, 0.5f);
    // The first column of the model matrix is the particle's x axis. Its length is the scale
    // whatever the rotation, here the start size of 0.5.
    EXPECT_NEAR(glm::length(glm::vec3(list.opaqueMeshes[0].model[0])), 0.5f, 1e-5f) << "scaled by size";
    // Half a second is enough for the alpha to drop from 1 towards 0 while all four particles are
    // still alive, which moves them from one mesh list to the other.
    engine.RunFor(0.5f, 1.0f / 60);
    list = Build();
    EXPECT_TRUE(list.opaqueMeshes.empty());
    ASSERT_EQ(list.transparentMeshes.size(), 4u) << "fading particles go with the blended meshes";
    EXPECT_LT(list.transparentMeshes[0].tint.w, 1.0f);
}
