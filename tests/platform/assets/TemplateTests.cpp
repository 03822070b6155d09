#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "../../support/TempAssets.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Engine.h"

using ::testing::HasSubstr;

namespace {
struct Stat {
    std::string label;
    int value = 0;
    static void Describe(FieldTable<Stat>& t) { t.Field("label", &Stat::label).Field("value", &Stat::value); }
};

class Mover : public Component {
public:
    float speed = 1.0f;
    Color tint;
    Ref<SceneObject> target;
    Ref<Mover> buddy;
    std::vector<Stat> stats;
    std::shared_ptr<TextAsset> note;
    static void Describe(FieldTable<Mover>& t) {
        t.Field("speed", &Mover::speed).Field("tint", &Mover::tint).Field("target", &Mover::target);
        t.Field("buddy", &Mover::buddy).Field("stats", &Mover::stats).Field("note", &Mover::note);
    }
};
class Marker : public Component {};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.registry.Register<Mover>("Mover");
        engine.registry.Register<Marker>("Marker");
    }
    std::shared_ptr<Template> Parse(const std::string& json) {
        return Template::Parse(json, "T.json", engine.assets);
    }
    std::string ErrorOf(const std::string& json) {
        try {
            Parse(json);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "no error";
    }

    TempAssets files;
    Engine engine{files.root};
};

TEST_F(TemplateTest, SpawnCopiesObjectsFieldsAndLocalReferences) {
    files.Write("Notes/Hello.txt", "hi");
    auto prefab = Parse(R"({"name": "root", "tag": "Bot", "layer": "Wall", "id": "root",
        "components": [{"type": "Mover", "speed": 2.5, "tint": "#FF000080", "target": {"ref": "eye"},
                        "buddy": {"ref": "root"}, "stats": [{"label": "hp", "value": 3}], "note": "Notes/Hello"}],
        "children": [{"name": "eye", "id": "eye", "active": false, "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]}}]})");
    SceneObject& root = engine.scene.Spawn(*prefab, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    Mover* mover = root.Get<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(root.tag, "Bot");
    EXPECT_EQ(root.layer, 1);
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_NEAR(mover->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(mover->target.get(), &root.transform.Child("eye")->object());
    EXPECT_EQ(mover->buddy.get(), mover);
    ASSERT_EQ(mover->stats.size(), 1u);
    EXPECT_EQ(mover->stats[0].value, 3);
    EXPECT_EQ(mover->note->text, "hi");
    EXPECT_FALSE(mover->target->activeSelf());
    EXPECT_FLOAT_EQ(mover->target->transform.position().y, 1.0f);
    EXPECT_FLOAT_EQ(mover->target->transform.position().x, 10.0f);
}

TEST_F(TemplateTest, BadInputNamesTheFileAndTheNode) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"{\"name\": \"a\",\n  \"tag\": }", "T.json: line 2, column 10: not valid JSON"},
        {R"({"components": [{"type": "Nope"}]})",
         "T.json: /components/0/type: unknown component type \"Nope\""},
        {R"({"components": [{"type": "Marker"}, {"type": "Mover", "speed": "fast"}]})",
         "T.json: /components/1/speed: expected a number"},
        {R"({"components": [{"type": "Mover", "target": {"ref": "ghost"}}]})",
         "T.json: /components/0/target/ref: no object with id \"ghost\""},
        {R"({"children": [{"components": [{"type": "Mover", "sped": 1}]}]})",
         "T.json: /children/0/components/0/sped: unknown field \"sped\""},
        {R"({"layer": "Lava"})", "T.json: /layer: unknown layer \"Lava\""},
        {R"({"components": [{"type": "Mover", "note": "../secret"}]})",
         "T.json: /components/0/note: asset path"},
        {R"({"components": [{"type": "Mover", "note": "Notes/Missing"}]})",
         "T.json: /components/0/note: no asset"},
        {R"({"id": "x", "children": [{"id": "x"}]})", "T.json: /children/0/id: duplicate id \"x\""},
    };
    for (const auto& c : cases)
        EXPECT_THAT(ErrorOf(c.json), HasSubstr(c.message)) << c.json;
}

TEST_F(TemplateTest, FailedSpawnLeavesTheSceneAsItWas) {
    // The reference asks for a Mover on an object that has none, which only a copy can find out.
    auto prefab = Parse(R"({"name": "a", "components": [{"type": "Mover", "buddy": {"ref": "b"}}],
                            "children": [{"name": "b", "id": "b", "components": [{"type": "Marker"}]}]})");
    engine.scene.CreateObject("bystander");
    EXPECT_THROW(engine.scene.Spawn(*prefab, {}, glm::quat(1, 0, 0, 0)), AssetError);
    ASSERT_EQ(engine.scene.objects().size(), 1u);
    engine.Step(0.02f);
    EXPECT_EQ(engine.scene.objects().size(), 1u);
}

TEST_F(TemplateTest, StoreRefusesPathsThatLeaveTheRoot) {
    files.Write("Fine.txt", "ok");
    EXPECT_EQ(engine.assets.Load<TextAsset>("Fine")->text, "ok");
    EXPECT_EQ(engine.assets.Load<TextAsset>("Missing"), nullptr);
    for (const char* path :
         {"/etc/passwd", "../Scenes/Main", "a/../../b", "a//b", "a\\b", "", "./Fine", "C:/x"}) {
        EXPECT_THROW(engine.assets.Load<TextAsset>(path), UnsafeAssetPath) << path;
    }
    std::filesystem::create_directory_symlink("/etc", files.root / "Resources" / "escape");
    EXPECT_THROW(engine.assets.Load<TextAsset>("escape/hostname"), UnsafeAssetPath);
}
}  // namespace
