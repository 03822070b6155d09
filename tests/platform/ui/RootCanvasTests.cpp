#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/UiSystem.h"

namespace {
using RootCanvases = UiFixture;

// The canvases are looked up from those the engine has seen created, not by walking the scene: the ones
// inside another canvas, on inactive objects, switched off or destroyed must still drop out.
TEST_F(RootCanvases, OnlyLiveTopCanvasesCountInSortingThenCreationOrder) {
    auto add = [&](const char* name, Transform* parent, int order) -> Canvas& {
        Canvas& c = engine.scene.CreateObject(name, parent).Add<Canvas>();
        c.sortingOrder = order;
        return c;
    };
    SceneObject& holder = engine.scene.CreateObject("holder");
    Canvas& overlay = add("overlay", nullptr, 5);
    Canvas& underHolder = add("underHolder", &holder.transform, 0);
    add("nested", &canvas->transform(), 9);
    Canvas& hidden = add("hidden", nullptr, 1);
    hidden.object().SetActive(false);
    Canvas& off = add("off", nullptr, 1);
    off.enabled = false;
    Canvas& gone = add("gone", nullptr, 2);
    engine.scene.Destroy(gone.object());
    engine.Step(1.0f / 60.0f);

    EXPECT_EQ(UiSystem::RootCanvases(engine.scene), (std::vector<Canvas*>{canvas, &underHolder, &overlay}));
    hidden.object().SetActive(true);
    EXPECT_EQ(UiSystem::RootCanvases(engine.scene),
              (std::vector<Canvas*>{canvas, &underHolder, &hidden, &overlay}));
}
}  // namespace
