#include <gtest/gtest.h>

#include <string>

#include "UiSceneHelpers.h"
#include "characters/Bomb.h"
#include "characters/BombIndicators.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiRect.h"

using namespace ui_scene;

namespace {
// The countdown badge's rectangle on the screen (its label is the badge's extent).
Rect BadgeOf(BombIndicators& indicators) {
    return indicators.counterText->rect()->screenRect();
}

// A world point on the ground that the main camera shows at `screen`.
glm::vec3 GroundPointAt(GameScene& game, glm::vec2 screen) {
    Camera& camera = *Camera::Main(game.engine.scene);
    Ray ray = camera.ScreenPointToRay({screen, 0.0f});
    float distance = (0.5f - ray.origin.y) / ray.direction.y;
    return ray.GetPoint(distance);
}
}  // namespace

// A match lost by a fall: the bomb still counts down among the bots, and blows up while the fail screen
// is up. Its pointer and its news stay off that screen; the trace still tells of the blast.
TEST(ResultLayering, ALateBlastShowsNothingThroughTheFailScreen) {
    GameScene game;
    game.StartHeldMatch();
    ASSERT_TRUE(game.GiveBombTo(game.BotObject(0)));
    SceneObject& pointer = Named(game, "BombPointer");
    ASSERT_TRUE(pointer.activeSelf()) << "the pointer shows the live bomb";

    game.gameplay().Die();
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::FailLevel; }));
    EXPECT_FALSE(pointer.activeSelf());
    game.gameplay().bomb->Get<Bomb>()->Explode();
    game.Seconds(1.0);

    EXPECT_FALSE(pointer.activeSelf());
    EXPECT_EQ(TextOf(Named(game, "PopUpText")).alpha(), 0.0f);
    ASSERT_FALSE(game.Named("pop_text").empty());
    EXPECT_EQ(game.Named("pop_text").back().Field("text"), "BOMB EXPLODED!");
}

// The countdown hangs over the bomb, unless the players-left label is there: then it hangs under it.
TEST(ResultLayering, TheCountdownBadgeKeepsClearOfThePlayersLeftLabel) {
    GameScene game;
    game.StartHeldMatch();
    auto& indicators = *Named(game, "BombPointer").Get<BombIndicators>();
    Rect label = Named(game, "PlayersLeft").Get<UiRect>()->screenRect();
    SceneObject& marker = game.engine.scene.CreateObject("Marker");
    indicators.targetBomb = marker;

    struct Case {
        const char* where;
        glm::vec2 screen;  // where the bomb shows
        bool above;        // the badge above the bomb
    };
    const Case cases[] = {
        {"mid-screen", {label.center().x, 400.0f}, true},
        {"just under the label", {label.center().x, label.y - 30.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        marker.transform.SetPosition(GroundPointAt(game, c.screen));
        game.Frames(40);
        Rect badge = BadgeOf(indicators);
        EXPECT_FALSE(badge.Overlaps(label));
        EXPECT_EQ(badge.center().y > c.screen.y, c.above);
    }
}

// On the menu, a bot's name that the levels strip or the coin counter would cover is hidden; it shows again
// when the match starts.
TEST(ResultLayering, NamesUnderTheMenuStripWaitForTheMatch) {
    GameScene game(5);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    int hidden = 0;
    for (Bot* bot : game.Bots()) {
        if (auto* name = bot->object().FindInDescendants<WorldText>())
            hidden += name->color.a == 0.0f ? 1 : 0;
    }
    EXPECT_GT(hidden, 0) << "level 5's back row stands under the strip";
    game.Tap();
    game.Seconds(1.0);
    for (Bot* bot : game.Bots()) {
        if (auto* name = bot->object().FindInDescendants<WorldText>()) {
            EXPECT_GT(name->color.a, 0.0f) << bot->object().name;
        }
    }
}
