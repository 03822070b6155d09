/*
 * Pins down when component hooks run and when objects really disappear. Recorder components write
 * each hook into one journal, tagged with the object's name, and the tests compare that list with
 * the expected order after stepping the engine. Creation happens at once, first-frame and frame
 * hooks happen inside Step, and destruction is queued until the frame ends. Later tests cover
 * component lookups, which must agree with the queue even before it is carried out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/TempAssets.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"

namespace {
// Global because the registry creates components from templates, leaving no chance to hand them a
// list. SetUp clears it so that one test does not see the entries of another.
std::vector<std::string> journal;

// Notes every hook it sees, tagged with its object's name.
class Recorder : public Component {
public:
    // Reads the name at the moment of the hook, so the object must still be reachable in
    // OnDestroyed.
    std::string label() const { return object().name; }
    void OnCreate() override { journal.push_back("create " + label()); }
    void OnFirstFrame() override { journal.push_back("first " + label()); }
    void OnFrame() override { journal.push_back("frame " + label()); }
    void OnDestroyed() override { journal.push_back("destroyed " + label()); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // Makes "Recorder" usable as a type in the JSON templates; Add<Recorder>() is given the
        // type directly.
        engine.registry.Register<Recorder>("Recorder");
    }
    std::shared_ptr<Template> Parse(const std::string& json) {
        return Template::Parse(json, "test.json", engine.assets);
    }

    // Declared before engine, which is built from files.root.
    TempAssets files;
    Engine engine{files.root};
};

TEST_F(Lifecycle, LoadedSceneRunsEveryCreationStepBeforeAnyFirstFrameStep) {
    auto scene = Parse(R"({"objects": [
        {"name": "a", "components": [{"type": "Recorder"}], "children": [{"name": "a1", "components": [{"type": "Recorder"}]}]},
        {"name": "b", "components": [{"type": "Recorder"}]}]})");
    engine.scene.Load(*scene);
    engine.Step(0.02f);
    // Each kind of hook finishes its round over the scene before the next begins. Within a round a
    // parent comes first, then its children, then the next root, so a1 is ahead of b.
    EXPECT_EQ(journal, (std::vector<std::string>{"create a", "create a1", "create b", "first a", "first a1",
                                                 "first b", "frame a", "frame a1", "frame b"}));
}

TEST_F(Lifecycle, ObjectSpawnedMidFrameGetsItsFirstFrameStepNextFrame) {
    auto prefab = Parse(R"({"name": "late", "components": [{"type": "Recorder"}]})");
    engine.scene.CreateObject("early").Add<Recorder>();
    engine.Step(0.02f);
    journal.clear();
    engine.scene.Spawn(*prefab, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    // No step has run since Spawn, so OnCreate must have been called inside it.
    EXPECT_EQ(journal, (std::vector<std::string>{"create late"}));
    engine.Step(0.02f);
    // "first late" precedes "frame early" although early is the older object: pending first-frame
    // hooks run before the frame hooks of that step.
    EXPECT_EQ(journal, (std::vector<std::string>{"create late", "first late", "frame early", "frame late"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForItsFirstFrameStepUntilActivated) {
    SceneObject& object = engine.scene.CreateObject("sleeper");
    // Set before the component is added. Being inactive holds back OnFirstFrame and OnFrame, but
    // not OnCreate.
    object.SetActive(false);
    object.Add<Recorder>();
    engine.Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"create sleeper"}));
    object.SetActive(true);
    engine.Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"create sleeper", "first sleeper", "frame sleeper"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesRefs) {
    SceneObject& parent = engine.scene.CreateObject("parent");
    SceneObject& child = engine.scene.CreateObject("child", &parent.transform);
    Recorder& recorder = child.Add<Recorder>();
    Ref<SceneObject> parentRef = parent;
    Ref<SceneObject> childRef = child;
    Ref<Recorder> recorderRef = recorder;
    engine.Step(0.02f);

    // Only the parent is passed in; the child and its component have to follow through the
    // hierarchy.
    engine.scene.Destroy(parent);
    EXPECT_TRUE(childRef) << "still there until the frame ends";
    engine.Step(0.02f);
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_FALSE(recorderRef);
    // An emptied Ref throws when it is followed, so stale use shows up as an exception.
    EXPECT_THROW(recorderRef->label(), std::logic_error);
    // The component's name could still be read in its last hook, so its object outlives that call.
    EXPECT_EQ(journal.back(), "destroyed child");
    EXPECT_TRUE(engine.scene.objects().empty());
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
    Ref<SceneObject> object = engine.scene.CreateObject("doomed");
    // Four steps of 0.02 s reach 0.08 s, short of the delay; two more reach 0.12 s and pass it.
    engine.scene.Destroy(*object, 0.1f);
    engine.RunFor(0.08f, 0.02f);
    EXPECT_TRUE(object);
    engine.RunFor(0.04f, 0.02f);
    EXPECT_FALSE(object);
}

TEST_F(Lifecycle, ObjectParentedUnderADyingObjectGoesWithIt) {
    SceneObject& level = engine.scene.CreateObject("level");
    Ref<SceneObject> bomb = engine.scene.CreateObject("bomb");
    engine.scene.Destroy(level);
    // The bomb joins after Destroy was called. Descendants must therefore be gathered when the
    // frame ends, because a list made at the call would miss it.
    bomb->transform.SetParent(&level.transform);
    engine.Step(0.02f);
    EXPECT_FALSE(bomb);
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
    SceneObject& object = engine.scene.CreateObject("holder");
    Ref<Recorder> recorder = object.Add<Recorder>();
    // Destroying a component instead of an object leaves the object in the scene, still usable
    // below.
    engine.scene.Destroy(*recorder);
    engine.Step(0.02f);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(object.Get<Recorder>(), nullptr);
}

// Get keeps its answers between calls; each change to what an object carries must show at once.
TEST_F(Lifecycle, GetFollowsComponentsAddedAndQueuedAfterAnEarlierAnswer) {
    // Not registered under a name, which adding a component from code does not need.
    class Marker : public Component {};
    SceneObject& object = engine.scene.CreateObject("holder");
    // This miss is part of the test: if it were remembered, the Recorder added next would stay
    // hidden.
    EXPECT_EQ(object.Get<Recorder>(), nullptr);
    Recorder& first = object.Add<Recorder>();
    EXPECT_EQ(object.Get<Recorder>(), &first) << "added after a miss";
    Recorder& second = object.Add<Recorder>();
    EXPECT_EQ(object.Get<Recorder>(), &first) << "the first one stays first";
    // Asking for the base class finds derived components too, again the first one added.
    EXPECT_EQ(object.Get<Component>(), &first);
    engine.scene.Destroy(first);
    // The first recorder still exists until the step below, yet lookups already pass over it.
    EXPECT_EQ(object.Get<Recorder>(), &second) << "queued, before the end of the frame";
    engine.Step(0.02f);
    EXPECT_EQ(object.Get<Recorder>(), &second) << "removed";
    Marker& marker = object.Add<Marker>();
    EXPECT_EQ(object.Get<Marker>(), &marker);
    engine.scene.Destroy(object);
    // The object itself is still there until the frame ends, so calling Get on it is valid, but
    // its components count as gone.
    EXPECT_EQ(object.Get<Recorder>(), nullptr) << "the whole object queued";
    EXPECT_EQ(object.Get<Marker>(), nullptr);

    auto spawned = Parse(R"({"name": "copy", "components": [{"type": "Recorder"}]})");
    SceneObject& copy = engine.scene.Spawn(*spawned, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(copy.Get<Recorder>(), nullptr) << "made from a template";
}

TEST_F(Lifecycle, LookupsFollowCreationOrderAndHierarchy) {
    SceneObject& a = engine.scene.CreateObject("a");
    SceneObject& b = engine.scene.CreateObject("b", &a.transform);
    SceneObject& c = engine.scene.CreateObject("c");
    a.tag = c.tag = b.tag = "Bot";
    Recorder& onB = b.Add<Recorder>();
    // The expected order is that of creation, not that in which the tags were assigned.
    EXPECT_EQ(engine.scene.FindAllTagged("Bot"), (std::vector<SceneObject*>{&a, &b, &c}));
    EXPECT_EQ(engine.scene.FindTagged("Bot"), &a);
    EXPECT_EQ(a.transform.Child("b"), &b.transform);
    EXPECT_EQ(a.FindInDescendants<Recorder>(), &onB);
    // The search upwards begins with the object itself, so b finds its own component.
    EXPECT_EQ(b.FindInAncestors<Recorder>(), &onB);
    EXPECT_EQ(c.FindInDescendants<Recorder>(), nullptr);
}
}  // namespace

namespace {
class Adder : public Component {
public:
    void OnCreate() override {
        journal.push_back("create adder");
        // Adds a component while the object's creation hooks are being run. The newcomer must get
        // its hook from Add or from that round, but not from both.
        object().Add<Recorder>();
    }
};

TEST_F(Lifecycle, ComponentAddedByACreationStepRunsItsOwnCreationStepOnce) {
    engine.registry.Register<Adder>("Adder");
    auto prefab = Parse(R"({"name": "host", "components": [{"type": "Adder"}]})");
    engine.scene.Spawn(*prefab, {}, glm::quat(1, 0, 0, 0));
    // A second "create host" would mean that the added component was visited twice.
    EXPECT_EQ(journal, (std::vector<std::string>{"create adder", "create host"}));
}
}  // namespace
