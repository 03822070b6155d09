/*
 * Turns JSON text into templates, then checks what a good one spawns and what a bad one reports.
 * The fixture registers three small component types beside the platform's own, because a template
 * naming an unregistered type is refused, and roots a new engine in temporary assets. Malformed
 * text goes through ErrorOf, which returns the exception's message so that tables of cases can
 * match the file name and JSON path inside it. Other tests write real files and symbolic links to
 * check what the asset store will open, and one makes a spawn fail to see that the scene is left
 * as it was.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <fstream>

#include "../../support/TempAssets.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlatformComponents.h"

using ::testing::HasSubstr;

namespace {
// Not a component: it appears only as an element of Mover's list, where each JSON object is read
// through this Describe.
struct Stat {
    std::string label;
    int value = 0;
    static void Describe(FieldTable<Stat>& t) { t.Field("label", &Stat::label).Field("value", &Stat::value); }
};

// Holds one field for each kind of conversion under test: a number, a colour written as hex, a
// reference to an object, a reference to a component, a list of described structs and an asset
// named by its path.
class Mover : public Component {
public:
    float speed = 1.0f;
    Color tint;
    Ref<SceneObject> target;
    // Written in JSON just like target, as an object id, but it resolves to the Mover on that
    // object. An id whose object has no Mover therefore parses and fails only when spawned.
    Ref<Mover> buddy;
    std::vector<Stat> stats;
    std::shared_ptr<TextAsset> note;
    static void Describe(FieldTable<Mover>& t) {
        t.Field("speed", &Mover::speed).Field("tint", &Mover::tint).Field("target", &Mover::target);
        t.Field("buddy", &Mover::buddy).Field("stats", &Mover::stats).Field("note", &Mover::note);
    }
};
// Has no fields and needs no volume, so it can sit on a flat object, or stand in the place where a
// reference expects a Mover.
class Marker : public Component {};
// A component with bounded fields and one that needs a volume, for the rules checked at load time.
class Gauge : public Component {
public:
    // Makes parsing refuse the component when its object, or a parent above it, has a 0 on an axis
    // of its scale, as with [1, 0, 1].
    static constexpr bool needsNonZeroScale = true;
    int axis = 0;
    float rate = 1.0f;
    float slope = 0.0f;
    bool fixed = false;
    static void Describe(FieldTable<Gauge>& t) {
        // FromTo includes both ends, so axis 2 loads and 9 does not. Above leaves its bound out,
        // so a rate of 0 fails while 1e-6 loads.
        t.Field("axis", &Gauge::axis, FromTo(0, 2)).Field("rate", &Gauge::rate, Above(0));
        // The lower end belongs to the range and the upper one does not: slope 0 loads, 90 is
        // refused.
        t.Field("slope", &Gauge::slope, FromToBelow(0, 90)).Field("fixed", &Gauge::fixed);
        // The rule looks at the values as written, not at a built Gauge, so it can tell a rate
        // that was given from the default of 1. Calling Fail on the rate member is what makes the
        // reported path end in /rate.
        t.Check([](const TemplateValue& gauge) {
            auto fixed = gauge.Member("fixed");
            // A template may leave fixed out, so its presence is tested before its value is read.
            if (fixed && fixed->AsBool() && gauge.Member("rate"))
                gauge.Member("rate")->Fail("a fixed gauge takes no rate");
        });
    }
};

// Reserves the final size first, so that even 600,000 copies of a two-character part, 1.2 million
// bytes, are appended without reallocating. A negative count must not be passed, as the cast would
// turn it into an enormous size.
std::string Repeat(const std::string& part, int times) {
    std::string out;
    out.reserve(part.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

class TemplateTest : public ::testing::Test {
protected:
    // Runs before each test body, so the types are known by the time anything is parsed. Every
    // test gets its own engine, so registrations do not carry over.
    void SetUp() override {
        engine.registry.Register<Mover>("Mover");
        engine.registry.Register<Marker>("Marker");
        engine.registry.Register<Gauge>("Gauge");
        RegisterPlatformComponents(engine.registry);
    }
    // The name is only a label here, since the text is passed in directly. It is the prefix that
    // the expected messages start with.
    std::shared_ptr<Template> Parse(const std::string& json) {
        return Template::Parse(json, "T.json", engine.assets);
    }
    // Returns the message instead of throwing, so one table can hold many failures. Text that
    // parses gives "no error", which contains none of the expected messages and so fails its case
    // legibly. An exception of another type is not caught and fails the test.
    std::string ErrorOf(const std::string& json) {
        try {
            Parse(json);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "no error";
    }

    // Must stay declared before the engine, which is built from its root. Members are destroyed in
    // reverse order, so the engine also goes first.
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
    // The template gives the layer by name; "Wall" becomes index 1.
    EXPECT_EQ(root.layer, 1);
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(mover->tint.a, 128.0f / 255.0f, 1e-6);
    // The reference must lead to the child of this spawned copy, even though that child is
    // inactive.
    EXPECT_EQ(mover->target.get(), &root.transform.Child("eye")->object());
    // The id names the object itself, and the field's type picks the Mover on it.
    EXPECT_EQ(mover->buddy.get(), mover);
    ASSERT_EQ(mover->stats.size(), 1u);
    EXPECT_EQ(mover->stats[0].value, 3);
    EXPECT_EQ(mover->note->text, "hi");
    EXPECT_FALSE(mover->target->activeSelf());
    EXPECT_FLOAT_EQ(mover->target->transform.position().y, 1.0f);
    // The child's local (0, 1, 0) is added to the spawn position (10, 0, 0), giving (10, 1, 0) in
    // the world.
    EXPECT_FLOAT_EQ(mover->target->transform.position().x, 10.0f);
}

// Broken syntax is reported by line and column, anything later by the path to the node. In the
// first row the stray brace follows two spaces, the quoted key, a colon and a space on the second
// line, which puts it at column 10.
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

// Files made to exhaust the reader: each is refused with its file named, without a crash, and without
// building more than a bounded part of the document.
TEST_F(TemplateTest, HostileFilesAreRefusedWithTheFileNamed) {
    // Each case carries a short label because some of the texts run to over a megabyte, too long
    // to print on failure. Two rows share the 1e999 text: one matches the position in the message,
    // the other the node.
    struct Case {
        const char* what;
        std::string json;
        const char* message;
    } cases[] = {
        {"a 100,000-deep array", Repeat("[", 100000) + Repeat("]", 100000), "T.json: /0/0/0"},
        {"a 100,000-deep array, unclosed", Repeat("[", 100000), "nested deeper than 256 levels"},
        {"10,000 levels of children", Repeat(R"({"children": [)", 10000) + Repeat("]}", 10000),
         "T.json: /children/0/children/0/children/0"},
        {"more values than any template holds", "[" + Repeat("0,", 600000) + "0]", "more than 500000 values"},
        {"more objects than any template holds", R"({"children": [)" + Repeat("{},", 10000) + "{}]}",
         "more than 10000 objects"},
        {"a number beyond a double", R"({"transform": {"position": [0, 1e999, 0]}})",
         "T.json: line 1, column 3"},
        {"a number beyond a double, its node", R"({"transform": {"position": [0, 1e999, 0]}})",
         "/transform/position/1: number 1e999 is too large"},
        {"a key given twice", R"({"name": "a", "transform": {}, "name": "b"})",
         "T.json: /name: the key \"name\" appears twice in this object"},
        {"a number beyond a float", R"({"transform": {"scale": [3.5e38, 1, 1]}})",
         "T.json: /transform/scale/0: number out of range"},
        {"an integer field out of its range", R"({"components": [{"type": "Gauge", "axis": 9}]})",
         "T.json: /components/0/axis: must be from 0 to 2"},
        {"zero where a positive number belongs", R"({"components": [{"type": "Gauge", "rate": 0}]})",
         "T.json: /components/0/rate: must be above 0"},
        {"the open end of a range", R"({"components": [{"type": "Gauge", "slope": 90}]})",
         "T.json: /components/0/slope: must be from 0 to below 90"},
        {"a rule over two fields", R"({"components": [{"type": "Gauge", "rate": 2, "fixed": true}]})",
         "T.json: /components/0/rate: a fixed gauge takes no rate"},
        // the engine's own components, with values their physics and navigation would refuse mid-match
        {"a capsule along no axis", R"({"components": [{"type": "CapsuleCollider", "direction": 9}]})",
         "T.json: /components/0/direction: must be from 0 to 2"},
        {"a dynamic body without mass", R"({"components": [{"type": "RigidBody", "mass": 0}]})",
         "T.json: /components/0/mass: must be above 0 for a body that is not kinematic"},
        {"a mesh index past its vertices",
         R"({"components": [{"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
             "indices": [0, 1, 3]}]})",
         "T.json: /components/0/indices/2: index 3 is out of range (3 vertices)"},
        {"a mesh with a partial triangle",
         R"({"components": [{"type": "MeshCollider", "vertices": [[0, 0, 0]], "indices": [0, 0]}]})",
         "T.json: /components/0/indices: the index count 2 is not a multiple of 3"},
        {"navigation cells of no size", R"({"components": [{"type": "NavSurface", "cellSize": 0}]})",
         "T.json: /components/0/cellSize: must be above 0"},
        {"a volume scaled flat",
         R"({"children": [{"transform": {"scale": [1, 0, 1]}, "components": [{"type": "Gauge"}]}]})",
         "T.json: /children/0: a collider needs a non-zero scale on every axis, but its scale has a 0"},
        {"a volume under a parent scaled flat",
         R"({"name": "flat", "transform": {"scale": [0, 0, 0]}, "children": [{"components": [{"type": "Gauge"}]}]})",
         "the scale of its parent \"flat\" has a 0"},
    };
    // The counts lie beyond the limits: 600,001 numbers against 500,000 values, and 10,001
    // children against 10,000 objects.
    for (const auto& c : cases)
        EXPECT_THAT(ErrorOf(c.json), HasSubstr(c.message)) << c.what;

    // Values at the ends of their ranges, and a flat object with nothing that needs a volume, load.
    EXPECT_NO_THROW(Parse(R"({"components": [{"type": "RigidBody", "mass": 0, "isKinematic": true}]})"));
    // The flat object and the Gauge are siblings, so the zero scale does not reach the Gauge. As
    // its child, the Gauge would be refused.
    EXPECT_NO_THROW(Parse(R"({"children": [
        {"transform": {"scale": [0, 0, 0]}, "components": [{"type": "Marker"}]},
        {"components": [{"type": "Gauge", "axis": 2, "rate": 1e-6, "slope": 0}]}]})"));
}

TEST_F(TemplateTest, AFileLargerThanAnyTemplateIsRefusedUnread) {
    // The padding alone is as long as the limit, so the brackets around it take the file over. The
    // text is valid JSON, which leaves its size as the reason to refuse it.
    files.Write("Huge.json", R"({"children": [)" + std::string(Template::maxFileBytes, ' ') + "]}");
    try {
        engine.assets.Load<Template>("Huge");
        // Reached only when nothing was thrown; without it the test would pass without checking
        // any message.
        ADD_FAILURE() << "a file beyond the cap loaded";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Huge.json"));
        EXPECT_THAT(e.what(), HasSubstr("more than the"));
    }
}

TEST_F(TemplateTest, ASceneLinkedToAFileOutsideTheRootIsRefused) {
    std::filesystem::path outside =
        files.root.parent_path() / (files.root.filename().string() + "-outside.json");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // link is followed.
    std::ofstream(outside) << R"({"objects": []})";
    std::filesystem::create_symlink(outside, files.root / "Scenes" / "Main.json");
    try {
        engine.assets.LoadScene("Main");
        ADD_FAILURE() << "a scene outside the root loaded";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Scenes/Main.json"));
        EXPECT_THAT(e.what(), HasSubstr("outside the assets root"));
    }
    // This file lies beside the root, not in it, so the test deletes it itself. The link is left
    // dangling until the next removal, which takes away the link and not its target.
    std::filesystem::remove(outside);

    // A link that stays inside the root is followed.
    std::filesystem::remove(files.root / "Scenes" / "Main.json");
    std::ofstream(files.root / "Scenes" / "Real.json") << R"({"objects": [{"name": "only"}]})";
    // A relative target is resolved from the directory holding the link, so this leads to
    // Scenes/Real.json.
    std::filesystem::create_symlink("Real.json", files.root / "Scenes" / "Main.json");
    EXPECT_EQ(engine.assets.LoadScene("Main")->objects().size(), 1u);
}

TEST_F(TemplateTest, FailedSpawnLeavesTheSceneAsItWas) {
    // The reference asks for a Mover on an object that has none, which only a copy can find out.
    auto prefab = Parse(R"({"name": "a", "components": [{"type": "Mover", "buddy": {"ref": "b"}}],
                            "children": [{"name": "b", "id": "b", "components": [{"type": "Marker"}]}]})");
    // Gives the scene something to keep: a count of one afterwards means the failed spawn took
    // back its own objects and no others.
    engine.scene.CreateObject("bystander");
    EXPECT_THROW(engine.scene.Spawn(*prefab, {}, glm::quat(1, 0, 0, 0)), AssetError);
    ASSERT_EQ(engine.scene.objects().size(), 1u);
    // A step is run in case anything from the failed spawn was still waiting to be added or
    // removed.
    engine.Step(0.02f);
    EXPECT_EQ(engine.scene.objects().size(), 1u);
}

TEST_F(TemplateTest, StoreRefusesPathsThatLeaveTheRoot) {
    files.Write("Fine.txt", "ok");
    EXPECT_EQ(engine.assets.Load<TextAsset>("Fine")->text, "ok");
    // A well-formed path with no file behind it gives null; a path of a forbidden shape throws.
    EXPECT_EQ(engine.assets.Load<TextAsset>("Missing"), nullptr);
    for (const char* path :
         {"/etc/passwd", "../Scenes/Main", "a/../../b", "a//b", "a\\b", "", "./Fine", "C:/x"}) {
        EXPECT_THROW(engine.assets.Load<TextAsset>(path), UnsafeAssetPath) << path;
    }
    // The path loaded next is harmless as text, so it can be refused only by finding out where the
    // link leads on disk.
    std::filesystem::create_directory_symlink("/etc", files.root / "Resources" / "escape");
    EXPECT_THROW(engine.assets.Load<TextAsset>("escape/hostname"), UnsafeAssetPath);
}
}  // namespace
