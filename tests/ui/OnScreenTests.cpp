// What the match draws over the arena stays whole on the screen, clear of the coin counter and the
// players-left label, however small the phone and wherever the bomb is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "UiSceneHelpers.h"
#include "characters/BombIndicators.h"
#include "look/LevelMood.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiRect.h"

using namespace ui_scene;

namespace {
// One device the tests run on, handed to the fixture as the gtest parameter. The insets shrink the
// safe area: Notched, {0, 47, 0, 34}, loses 47 pixels at the top and 34 at the bottom, so its safe
// area is 763 of 844 pixels high.
struct Phone {
    const char* name;
    int width;
    int height;
    glm::vec4 insets;  // left, top, right, bottom, in device pixels
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as Phone.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Phone& p, std::ostream* out) {
    *out << p.name;
}

// Touching edges count as inside, and the slack of a hundredth of a pixel absorbs float rounding
// when a rectangle is pushed exactly against the border of the other.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.01f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

// The pop texts of a match, in their colours; the bot's name is the longest a bot can have.
struct Pop {
    const char* text;
    const char* color;
};
// Shared by the width test and the contrast test, so an entry added here is checked for both. The
// colours must parse as hex, since the contrast test dereferences the parsed result without a
// check.
const Pop pops[] = {{"3", "#FFFFFF"},
                    {"BOMB EXPLODED!", "#FFFFFF"},
                    {"Good Job!", "#90f74f"},
                    {"You Got The Bomb!", "#f74f4f"},
                    {"Captain Crumb Got the Bomb!", "#eddf5c"}};

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

// Starts a held match on the phone given by the parameter, with the bomb in a bot's hands. Each
// test gets a fresh fixture, so moving the bomb target or a bot does not leak into the next one.
class OnScreen : public ::testing::TestWithParam<Phone> {
protected:
    void SetUp() override {
        const Phone& phone = GetParam();
        // Size and insets are set before the match starts, so that everything the tests measure
        // belongs to this phone.
        game.engine.display.SetDeviceSize(phone.width, phone.height);
        game.engine.display.SetSafeAreaInsets(phone.insets.x, phone.insets.y, phone.insets.z, phone.insets.w);
        game.StartHeldMatch();
        // A fatal failure in SetUp makes gtest skip the test body, so no test measures a match
        // whose bomb was not handed over.
        ASSERT_TRUE(game.GiveBombTo(game.BotObject(0)));
        game.Seconds(1.0);  // the coin counter and the players-left label are in
    }
    // A world point the main camera shows at a screen point, 10 units deep.
    glm::vec3 WorldAt(glm::vec2 screen) {
        // The answer holds for the camera as it stands at the call. While the camera moves, the
        // callers ask again each frame to keep the same screen point.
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
    // The indicators follow this empty object instead of the real bomb, so the test alone decides
    // where the bomb seems to be.
    indicators.targetBomb = marker;
    const Display& display = game.engine.display;
    const float w = static_cast<float>(display.width());
    const float h = static_cast<float>(display.height());
    Rect safe = display.safeArea();
    // Both rectangles are read once, after SetUp has let them come in, and serve as fixed
    // obstacles for all the spots below.
    Rect coins = Named(game, "CollectibleSection").Get<UiRect>()->screenRect();
    Rect playersLeft = Named(game, "PlayersLeft").Get<UiRect>()->screenRect();
    ASSERT_TRUE(Named(game, "CollectibleSection").activeInHierarchy());

    struct Spot {
        const char* name;
        glm::vec2 screen;
    };
    // Screen y grows upwards: 0 is the bottom edge and h the top. The spot under the coins
    // therefore subtracts 5 pixels from the counter's lower edge.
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
        // The marker is placed before each frame runs, so it follows the camera with one frame's
        // delay at most.
        for (int frame = 0; frame < 40; ++frame) {  // kept there while the camera settles
            marker.transform.SetPosition(WorldAt(aim));
            game.Frames(1);
        }
        // The camera may still have moved in the last frame, after the marker was placed. If that
        // had pushed the marker off the screen, the case would no longer be about the badge, so
        // the test stops here.
        glm::vec3 seen = Camera::Main(game.engine.scene)->WorldToViewportPoint(marker.transform.position());
        ASSERT_TRUE(seen.x >= 0.0f && seen.x <= 1.0f && seen.y >= 0.0f && seen.y <= 1.0f)
            << seen.x << ", " << seen.y << ", " << seen.z;
        // A badge still growing covers less of the screen and could pass the checks below without
        // proving anything about its full size.
        ASSERT_GT(indicators.counter->transform().localScale().x, 0.99f) << "the badge shows, at full size";
        Rect badge = indicators.counterText->rect()->screenRect();
        EXPECT_TRUE(Inside(badge, safe)) << Describe(badge) << " in " << Describe(safe);
        EXPECT_FALSE(badge.Overlaps(coins)) << Describe(badge);
        EXPECT_FALSE(badge.Overlaps(playersLeft)) << Describe(badge);
    }
}

// gtest expands the suite when tests are registered, so the OnScreen tests defined further down
// also run on these three phones.
INSTANTIATE_TEST_SUITE_P(Phones, OnScreen,
                         ::testing::Values(Phone{"Small", 360, 640, {0, 0, 0, 0}},
                                           Phone{"Tall", 390, 844, {0, 0, 0, 0}},
                                           Phone{"Notched", 390, 844, {0, 47, 0, 34}}),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                             return std::string(info.param.name);
                         });

// Counterpart of the badge test, for a bomb outside the view: the arrow pointing to it has to keep
// to the same free area.
TEST_P(OnScreen, TheArrowToABombOffTheScreenStaysInsideAndClear) {
    auto& indicators = *Named(game, "BombPointer").Get<BombIndicators>();
    SceneObject& marker = game.engine.scene.CreateObject("Marker");
    indicators.targetBomb = marker;
    const float w = static_cast<float>(game.engine.display.width());
    const float h = static_cast<float>(game.engine.display.height());
    Rect safe = game.engine.display.safeArea();
    Rect coins = Named(game, "CollectibleSection").Get<UiRect>()->screenRect();
    Rect playersLeft = Named(game, "PlayersLeft").Get<UiRect>()->screenRect();
    // Fractions of the screen, where 0 to 1 is visible. On the 360 x 640 phone (-0.5, -0.5)
    // becomes pixel (-180, -320) and (1.5, 1.5) becomes (540, 960). The last two leave over the
    // top edge alone, with x still within the screen.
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
        // The final scale is used, not the one just read. An arrow caught at 0.65 is thus still
        // checked at the size it grows to.
        glm::vec2 size = indicators.pointer->size() * 0.75f;
        Rect arrow{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        EXPECT_TRUE(Inside(arrow, safe)) << Describe(arrow) << " in " << Describe(safe);
        EXPECT_FALSE(arrow.Overlaps(coins)) << Describe(arrow);
        EXPECT_FALSE(arrow.Overlaps(playersLeft)) << Describe(arrow);
    }
}

TEST_P(OnScreen, PopTextsNeverStartWiderThanTheSafeArea) {
    Text& label = TextOf(Named(game, "PopUpText"));
    Rect safe = game.engine.display.safeArea();
    for (const Pop& pop : pops) {
        SCOPED_TRACE(pop.text);
        game.ui().PopText(std::string(pop.text), true, pop.color);
        float widest = 0.0f;
        // Measuring comes before the frame is run, so frame 0 sees the text exactly as PopText
        // left it, at its first size.
        for (int frame = 0; frame < 30; ++frame) {  // the growth from its first size takes 0.25 s
            glm::mat4 model = label.transform().localToWorldMatrix();
            // The length of the matrix's first column is the horizontal scale with all parents
            // included, whatever the rotation.
            float pixelsPerUnit = glm::length(glm::vec3(model[0]));
            // The rim adds its width on both sides before scaling. A layout 200 wide with a rim of
            // 2 at scale 1.5 takes (200 + 4) * 1.5 = 306 pixels.
            float wide = (label.layout().size.x + 2.0f * label.outlineWidth) * pixelsPerUnit;
            float centre = label.transform().position().x;
            widest = std::max(widest, wide);
            EXPECT_GE(centre - wide * 0.5f, safe.x) << "frame " << frame;
            EXPECT_LE(centre + wide * 0.5f, safe.xMax()) << "frame " << frame;
            game.Frames(1);
        }
        // An empty or zero-scaled label would satisfy both edge checks, so some width must have
        // been seen.
        EXPECT_GT(widest, 0.0f) << "the text was shown";
    }
}

namespace {
// Relative luminance and contrast ratio of two colours, as legibility guidelines measure them.
double Luminance(const Color& c) {
    // Expects channels from 0 to 1. White comes out as 1 and black as 0, and alpha plays no part,
    // so a translucent colour has to be blended with Over first.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The order of the arguments does not matter, as the lighter colour goes on top. Equal colours
// give 1, and white against black gives 1.05 / 0.05 = 21.
double Contrast(const Color& a, const Color& b) {
    double la = Luminance(a);
    double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Blends by the top colour's alpha and treats the bottom as opaque. Black at alpha 0.5 over white
// gives a grey of 0.5.
Color Over(const Color& top, const Color& bottom) {
    return {top.r * top.a + bottom.r * (1.0f - top.a), top.g * top.a + bottom.g * (1.0f - top.a),
            top.b * top.a + bottom.b * (1.0f - top.a), 1.0f};
}

// The parameter is the number of the level to load.
class PopTextContrast : public ::testing::TestWithParam<int> {};
}  // namespace

// Each letter of a pop text is ringed by its rim, which lies over the arena or the sky: the letters must
// stand out from the rim as it shows over every colour of every level.
TEST_P(PopTextContrast, TheRimSetsEveryPopTextOffTheLevelAndItsSky) {
    GameScene game(GetParam());
    game.Frames(2);
    Text& label = TextOf(Named(game, "PopUpText"));
    EXPECT_GE(label.outlineWidth, 2.0f) << "a rim wide enough to see";
    SceneObject& level = *game.gameplay().world();
    auto* mood = level.Get<Entities::LevelMood>();
    ASSERT_NE(mood, nullptr);
    // The sky and fog colours come first; the materials of the level's renderers are added below.
    // A material shared by several renderers is listed repeatedly, which only repeats the same
    // check.
    std::vector<Color> behind = {mood->skyTopColor, mood->skyBottomColor, mood->fogColor};
    for (MeshRenderer* renderer : level.GetAllInDescendants<MeshRenderer>()) {
        for (const auto& material : renderer->materials()) {
            if (material)
                behind.push_back(material->color());
        }
    }
    // More than the three mood colours means at least one material was found. Otherwise the test
    // would pass on the sky alone.
    ASSERT_GT(behind.size(), 3u);
    for (const Pop& pop : pops) {
        Color text = *Color::FromHex(pop.color);
        for (const Color& ground : behind) {
            double ratio = Contrast(text, Over(label.outlineColor, ground));
            // Of the pop colours the red #f74f4f is the darkest, with a luminance of about 0.26. A
            // darker rim then needs a luminance of about 0.053 or less, while white text would
            // allow up to 0.30.
            EXPECT_GE(ratio, 3.0) << pop.text << " over " << ground.r << ", " << ground.g << ", " << ground.b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PopTextContrast, ::testing::Values(1, 2, 3, 4, 5));

namespace {
// A bot's name as the screen shows it: its centre and extent in screen pixels.
Rect NameOnScreen(GameScene& game, SceneObject& bot) {
    // The bot must have a name label, because the pointer is used unchecked; the test below
    // asserts it before calling.
    auto* name = bot.FindInDescendants<WorldText>();
    Camera& camera = *Camera::Main(game.engine.scene);
    glm::vec3 at = camera.WorldToScreenPoint(name->transform().position());
    // At depth z the view is 2 * z * tan(fov / 2) units high and fills the camera's pixel height.
    // With 640 pixels, depth 10 and 60 degrees that is 640 / 11.55, about 55 pixels per unit.
    float pixelsPerUnit =
        camera.pixelSize().y / (2.0f * at.z * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    glm::vec2 size = name->layout().size * pixelsPerUnit;
    return Rect{at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y};
}
}  // namespace

TEST_P(OnScreen, BotNamesStayWholeInsideAndClear) {
    const float w = static_cast<float>(game.engine.display.width());
    const float h = static_cast<float>(game.engine.display.height());
    Rect safe = game.engine.display.safeArea();
    Rect coins = Named(game, "CollectibleSection").Get<UiRect>()->screenRect();
    Rect playersLeft = Named(game, "PlayersLeft").Get<UiRect>()->screenRect();
    // SetUp gave the bomb to bot 0, so a bot without it is moved here.
    SceneObject& bot = game.BotObject(1);
    Camera& camera = *Camera::Main(game.engine.scene);
    auto* name = bot.FindInDescendants<WorldText>();
    ASSERT_NE(name, nullptr);
    ASSERT_FALSE(name->text.empty());
    // Read once, before the bot is moved, so every spot is aimed with the same head height.
    const float headHeight = name->transform().localPosition().y;
    struct Spot {
        const char* name;
        glm::vec2 screen;  // where the bot's head shows
    };
    const Spot spots[] = {{"left edge", {2.0f, h * 0.4f}},
                          {"right edge", {w - 2.0f, h * 0.4f}},
                          {"bottom edge", {w * 0.5f, 2.0f}},
                          {"under the coins", {coins.center().x, coins.center().y}},
                          {"under the players-left label", playersLeft.center()}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        for (int frame = 0; frame < 20; ++frame) {  // held there while the camera settles
            // the point straight below the head, on the bot's own ground
            Ray ray = camera.ScreenPointToRay({spot.screen, 0.0f});
            float groundY = bot.transform.position().y;
            // Meets the ray with the level plane at head height. With the ground at 0, the head at
            // 2, the camera at height 12 and a direction y of -0.5, the distance is (0 + 2 - 12) /
            // -0.5 = 20. The ray must not be level, or this divides by zero.
            float distance = (groundY + headHeight - ray.origin.y) / ray.direction.y;
            // Taking the head height off again leaves the bot at its old ground height, moved
            // sideways only.
            bot.transform.SetPosition(ray.GetPoint(distance) - glm::vec3(0.0f, headHeight, 0.0f));
            game.Frames(1);
        }
        Rect shown = NameOnScreen(game, bot);
        EXPECT_TRUE(Inside(shown, safe)) << Describe(shown) << " in " << Describe(safe);
        EXPECT_FALSE(shown.Overlaps(coins)) << Describe(shown);
        EXPECT_FALSE(shown.Overlaps(playersLeft)) << Describe(shown);
    }
}
