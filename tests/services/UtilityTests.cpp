/*
 * Checks the small service helpers one at a time: spiral and angular positions, shuffling, tag
 * search, resource loading and name drawing. The math tests call pure functions or pass in a
 * seeded Random, while the others each build an Engine of their own, so no state passes between
 * tests. Tests that draw at random fix the seed first, which makes a failure repeatable.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>
#include <set>

#include "platform/engine/Engine.h"
#include "services/MathUtil.h"
#include "services/NameGenerator.h"
#include "services/ResourceLoader.h"
#include "services/TransformExtensions.h"

using ::testing::StartsWith;

TEST(MathUtil, SpiralPosWalksSquareRings) {
    // Indices 0 to 7 fill the first ring and 8 to 23 the second, so 7, 8, 23 and 24 pin the steps
    // between rings. Negative indices stay on the centre cell.
    struct Case {
        int i;
        glm::vec2 cell;
    } cases[] = {{-1, {0, 0}},  {0, {0, -1}},  {1, {1, -1}},   {2, {1, 0}},    {3, {1, 1}}, {4, {0, 1}},
                 {7, {-1, -1}}, {8, {-1, -2}}, {23, {-2, -2}}, {24, {-2, -3}}, {-2, {0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(MathUtil::SpiralPos(c.i), c.cell) << "i = " << c.i;
}

TEST(MathUtil, AngularPosIsAnticlockwiseFromX) {
    // The angle is in degrees; the tolerance absorbs float rounding, since the cosine of 90
    // degrees does not come out as exactly zero.
    EXPECT_NEAR(MathUtil::AngularPos(90).x, 0.0f, 1e-6);
    EXPECT_NEAR(MathUtil::AngularPos(90).y, 1.0f, 1e-6);
    EXPECT_NEAR(MathUtil::AngularPos(180).x, -1.0f, 1e-6);
    EXPECT_NEAR(MathUtil::AngularPos(180).y, 0.0f, 1e-6);
}

TEST(MathUtil, ShuffleReachesEveryPermutationAndLeavesASingletonAlone) {
    Random random(3);
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 200; ++i) {
        // Rebuilt each round so that every shuffle starts from the same order; three distinct
        // values have 3! = 6 orders.
        std::vector<int> list{1, 2, 3};
        MathUtil::Shuffle(list, random);
        seen.insert(list);
    }
    EXPECT_EQ(seen.size(), 6u);
    std::vector<int> one{7};
    MathUtil::Shuffle(one, random);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(TransformExtensions, FindObjectsWithTagIsDepthFirstAndSkipsTheParent) {
    Engine engine{"."};
    Scene& scene = engine.scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& a = scene.CreateObject("a", &root.transform);
    SceneObject& a1 = scene.CreateObject("a1", &a.transform);
    SceneObject& b = scene.CreateObject("b", &root.transform);
    // The root carries the tag too, so its absence from the result proves it is skipped. A
    // breadth-first walk would give a, b, a1 instead.
    root.tag = a.tag = a1.tag = b.tag = "StunVfx";
    EXPECT_EQ(TransformExtensions::FindObjectsWithTag(root.transform, "StunVfx"),
              (std::vector<SceneObject*>{&a, &a1, &b}));
    EXPECT_TRUE(TransformExtensions::FindObjectsWithTag(root.transform, "stunvfx").empty());
}

TEST(ResourceLoader, MissingResourcesRaiseTheConfigurationMessage) {
    Engine engine{BOMBTAG_TEST_ASSETS};
    try {
        ResourceLoader::LoadPrefab(engine.assets, "Prefabs/Nothing");
        // Ends the test at once when nothing was thrown.
        FAIL();
    } catch (const FileNotFoundError& e) {
        EXPECT_STREQ(e.what(), "...no file found - please check the configuration");
    }
    EXPECT_THROW(ResourceLoader::LoadMaterial(engine.assets, "Materials/Nothing"), FileNotFoundError);
    try {
        ResourceLoader::LoadAudioClip(engine.assets, "Sounds/Nothing");
        FAIL();
    } catch (const FileNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Sounds/Nothing...no file found - please check the configuration");
    }
}

TEST(NameGenerator, DrawsDistinctNamesWithoutSpaces) {
    Engine engine{BOMBTAG_TEST_ASSETS};
    engine.random.Seed(11);
    NameGenerator generator(engine.assets, engine.random);
    EXPECT_GE(generator.allNames().size(), 40u);
    auto names = generator.GetRandomEnemyNames(20);
    std::set<std::string> lowered;
    for (auto name : names) {
        EXPECT_EQ(name.find(' '), std::string::npos);
        // Names that differ only in case collapse in the set, so a size of 20 also rules those
        // out.
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        lowered.insert(name);
    }
    EXPECT_EQ(lowered.size(), 20u);
    EXPECT_TRUE(generator.GetRandomEnemyNames(0).empty());
}
