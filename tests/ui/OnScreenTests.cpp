// What the match draws over the arena stays whole on the screen, clear of the coin counter and the
// players-left label, however small the phone and wherever the bomb is.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "UiSceneHelpers.h"
#include "characters/BombIndicators.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"

using namespace ui_scene;

namespace {
struct Phone {
    const char* name;
    int width;
    int height;
    glm::vec4 insets;  // left, top, right, bottom, in device pixels
};

void PrintTo(const Phone& p, std::ostream* out) {
    *out << p.name;
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.01f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

class OnScreen : public ::testing::TestWithParam<Phone> {
protected:
    void SetUp() override {
        const Phone& phone = GetParam();
        game.engine.display.SetDeviceSize(phone.width, phone.height);
        game.engine.display.SetSafeAreaInsets(phone.insets.x, phone.insets.y, phone.insets.z, phone.insets.w);
        game.StartHeldMatch();
        ASSERT_TRUE(game.GiveBombTo(game.BotObject(0)));
        game.Seconds(1.0);  // the coin counter and the players-left label are in
    }
    // A world point the main camera shows at a screen point, 10 units deep.
    glm::vec3 WorldAt(glm::vec2 screen) {
        Camera& camera = *Camera::Main(game.engine.scene);
        Ray ray = camera.ScreenPointToRay({screen, 0.0f});
        glm::vec3 point = ray.GetPoint(10.0f);
        return point;
    }

    GameScene game;
};
}  // namespace

TEST_P(OnScreen, TheCountdownBadgeStaysInsideAndClearAtEveryCorner) {
    auto& indicators = *Named(game, "BombPointer").Get<BombIndicators>();
    SceneObject& marker = game.engine.scene.CreateObject("Marker");
    indicators.targetBomb = marker;
    const Display& display = game.engine.display;
    const float w = static_cast<float>(display.width());
    const float h = static_cast<float>(display.height());
    Rect safe = display.safeArea();
    Rect coins = Named(game, "CollectibleSection").Get<UiRect>()->screenRect();
    Rect playersLeft = Named(game, "PlayersLeft").Get<UiRect>()->screenRect();
    ASSERT_TRUE(Named(game, "CollectibleSection").activeInHierarchy());

    struct Spot {
        const char* name;
        glm::vec2 screen;
    };
    const Spot spots[] = {{"bottom-left", {0.0f, 0.0f}},
                          {"bottom-right", {w, 0.0f}},
                          {"top-left", {0.0f, h}},
                          {"top-right", {w, h}},
                          {"under the coins", {coins.center().x, coins.y - 5.0f}},
                          {"on the players-left label", playersLeft.center()}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        // Exactly at the edge the bomb still counts as on the screen, so its badge shows.
        glm::vec2 aim = {std::clamp(spot.screen.x, 2.0f, w - 2.0f),
                         std::clamp(spot.screen.y, 2.0f, h - 2.0f)};
        for (int frame = 0; frame < 40; ++frame) {  // kept there while the camera settles
            marker.transform.SetPosition(WorldAt(aim));
            game.Frames(1);
        }
        glm::vec3 seen = Camera::Main(game.engine.scene)->WorldToViewportPoint(marker.transform.position());
        ASSERT_TRUE(seen.x >= 0.0f && seen.x <= 1.0f && seen.y >= 0.0f && seen.y <= 1.0f)
            << seen.x << ", " << seen.y << ", " << seen.z;
        ASSERT_GT(indicators.counter->transform().localScale().x, 0.99f) << "the badge shows, at full size";
        Rect badge = indicators.counterText->rect()->screenRect();
        EXPECT_TRUE(Inside(badge, safe)) << Describe(badge) << " in " << Describe(safe);
        EXPECT_FALSE(badge.Overlaps(coins)) << Describe(badge);
        EXPECT_FALSE(badge.Overlaps(playersLeft)) << Describe(badge);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, OnScreen,
                         ::testing::Values(Phone{"Small", 360, 640, {0, 0, 0, 0}},
                                           Phone{"Tall", 390, 844, {0, 0, 0, 0}},
                                           Phone{"Notched", 390, 844, {0, 47, 0, 34}}),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(OnScreen, TheArrowToABombOffTheScreenStaysInsideAndClear) {
    auto& indicators = *Named(game, "BombPointer").Get<BombIndicators>();
    SceneObject& marker = game.engine.scene.CreateObject("Marker");
    indicators.targetBomb = marker;
    const float w = static_cast<float>(game.engine.display.width());
    const float h = static_cast<float>(game.engine.display.height());
    Rect safe = game.engine.display.safeArea();
    Rect coins = Named(game, "CollectibleSection").Get<UiRect>()->screenRect();
    Rect playersLeft = Named(game, "PlayersLeft").Get<UiRect>()->screenRect();
    for (glm::vec2 beyond : {glm::vec2(-0.5f, -0.5f), glm::vec2(1.5f, -0.5f), glm::vec2(-0.5f, 1.5f),
                             glm::vec2(1.5f, 1.5f), glm::vec2(0.5f, 1.5f), glm::vec2(0.9f, 1.5f)}) {
        SCOPED_TRACE(std::to_string(beyond.x) + ", " + std::to_string(beyond.y));
        for (int frame = 0; frame < 40; ++frame) {
            marker.transform.SetPosition(WorldAt({beyond.x * w, beyond.y * h}));
            game.Frames(1);
        }
        float scale = indicators.pointer->transform().localScale().x;
        ASSERT_GT(scale, 0.6f) << "the arrow shows, growing to 0.75";
        // The arrow's own square, upright: turned, only its transparent corners reach further.
        glm::vec2 centre = glm::vec2(indicators.pointer->transform().position());
        glm::vec2 size = indicators.pointer->size() * 0.75f;
        Rect arrow{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        EXPECT_TRUE(Inside(arrow, safe)) << Describe(arrow) << " in " << Describe(safe);
        EXPECT_FALSE(arrow.Overlaps(coins)) << Describe(arrow);
        EXPECT_FALSE(arrow.Overlaps(playersLeft)) << Describe(arrow);
    }
}
