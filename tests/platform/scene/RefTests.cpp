// Refs resolve through the engine their target lives in: engines in one process never see each other's
// objects, a reused slot never revives an old Ref, and a component outside any scene is no target yet.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Engine.h"

namespace {
class Marker : public Component {
public:
    int value = 0;
};

TEST(Ref, EachEngineResolvesOnlyItsOwnObjectsAndAReusedSlotLeavesOldRefsEmpty) {
    Engine first{"."};
    Engine second{"."};
    const std::size_t liveAtStart = first.refs.live();
    // The same steps in both engines hand out the same slot numbers, so only the engine tells them apart.
    SceneObject& a = first.scene.CreateObject("a");
    SceneObject& b = second.scene.CreateObject("b");
    Ref<SceneObject> refA = a;
    Ref<SceneObject> refB = b;
    ASSERT_EQ(a.refSlot(), b.refSlot());
    EXPECT_EQ(refA.get(), &a);
    EXPECT_EQ(refB.get(), &b);
    EXPECT_FALSE(refA == Ref<SceneObject>(b));

    const std::uint32_t slotOfA = a.refSlot();
    first.scene.Destroy(a);
    first.Step(0.02f);
    EXPECT_FALSE(refA);
    EXPECT_EQ(refB.get(), &b) << "the other engine's object with the same slot lives on";

    SceneObject& later = first.scene.CreateObject("later");
    EXPECT_EQ(later.refSlot(), slotOfA) << "the freed slot is reused";
    EXPECT_FALSE(refA) << "a Ref to the dead object stays empty in the reused slot";
    EXPECT_EQ(Ref<SceneObject>(later).get(), &later);
    first.scene.Destroy(later);
    first.Step(0.02f);
    EXPECT_EQ(first.refs.live(), liveAtStart) << "every slot is given back when its object goes";
}

TEST(Ref, AComponentBecomesATargetWhenItJoinsAnObject) {
    Engine engine{"."};
    Marker loose;
    Ref<Marker> toLoose = loose;
    EXPECT_FALSE(toLoose);
    EXPECT_THROW((void)toLoose->value, std::logic_error);

    Marker& attached = engine.scene.CreateObject("holder").Add<Marker>();
    Ref<Marker> toAttached = attached;
    ASSERT_TRUE(toAttached);
    toAttached->value = 7;
    EXPECT_EQ(attached.value, 7);
    EXPECT_EQ(Ref<Component>(toAttached).get(), &attached);
    engine.scene.Destroy(attached);
    engine.Step(0.02f);
    EXPECT_FALSE(toAttached);
    EXPECT_THROW((void)*toAttached, std::logic_error);
}
}  // namespace
