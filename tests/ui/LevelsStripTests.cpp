/*
 * Starts a GameScene at a stored level, lets the main menu settle and compares the levels strip
 * with a row of expected values: labels, sprites, scales, key icons, progress slider and skull.
 * Levels come in blocks of five, so level 6 shows 6 to 10 and otherwise looks like level 1. A
 * separate test starts a match and checks that the strip goes away with its keys and slider.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "UiSceneHelpers.h"
#include "platform/render/Sprite.h"

using namespace ui_scene;

namespace {
// The order matters: the value is the index into the sprites array in the test below, so a new or
// moved entry needs the same change there.
enum class Box { Completed, Current, Next };

struct StripCase {
    int level;
    std::array<int, 5> labels;
    std::array<Box, 5> boxes;
    bool key2;
    bool key4;
    float slider;
    bool skullPulses;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in StripCase's namespace.
void PrintTo(const StripCase& c, std::ostream* out) {
    *out << "level " << c.level;
}

class LevelsStrip : public ::testing::TestWithParam<StripCase> {};

constexpr Box C = Box::Completed;
constexpr Box N = Box::Next;
constexpr Box X = Box::Current;
}  // namespace

TEST_P(LevelsStrip, ShowsTheBlockOfTheStoredLevel) {
    const StripCase& want = GetParam();
    GameScene game(want.level);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    // long enough for the pulses to have moved away from their rest scale
    game.Seconds(0.5);

    AssetStore& assets = game.engine.assets;
    const std::shared_ptr<Sprite> sprites[] = {assets.Load<Sprite>("Canvas/levelCompleted"),
                                               assets.Load<Sprite>("Canvas/levelCurrent"),
                                               assets.Load<Sprite>("Canvas/levelNext")};
    SceneObject& strip = Named(game, "LevelsSection");
    ASSERT_TRUE(strip.activeSelf());
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        SceneObject& box = ChildOf(strip, "LevelBox" + std::to_string(i));
        Box kind = want.boxes[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(TextOf(box).text, std::to_string(want.labels[static_cast<std::size_t>(i - 1)]));
        EXPECT_FLOAT_EQ(ImageOf(box).alpha(), 1.0f);
        EXPECT_EQ(ImageOf(box).sprite, sprites[static_cast<int>(kind)]);
        float scale = box.transform.localScale().x;
        if (kind == Box::Completed)
            EXPECT_FLOAT_EQ(scale, 0.85f);
        else if (kind == Box::Next)
            EXPECT_FLOAT_EQ(scale, 1.0f);
        else
            EXPECT_GT(scale, 1.02f) << "the current box pulses towards 1.15";
    }
    // Alpha is what tells: icons 1 and 3 exist in the strip as well, but stay transparent at each
    // level tried.
    auto keyShown = [&](int i) {
        return ImageOf(ChildOf(strip, "Level" + std::to_string(i) + "KeyIcon")).alpha();
    };
    EXPECT_FLOAT_EQ(keyShown(1), 0.0f);
    EXPECT_FLOAT_EQ(keyShown(2), want.key2 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(keyShown(3), 0.0f);
    EXPECT_FLOAT_EQ(keyShown(4), want.key4 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(ChildOf(strip, "LevelProgress").Get<Slider>()->value(), want.slider);

    SceneObject& skull = ChildOf(strip, "Level5SkullIcon");
    EXPECT_FLOAT_EQ(ImageOf(skull).alpha(), 1.0f) << "the skull always shows";
    // The skull pulses below its rest scale, while the current box pulses above its own.
    if (want.skullPulses)
        EXPECT_LT(skull.transform.localScale().x, 0.98f);
    else
        EXPECT_FLOAT_EQ(skull.transform.localScale().x, 1.0f);
}

// The slider stands at 20 for each completed box: two at level 3 give 40, four at level 5 give 80.
// A key is gone once its box is completed, so level 3 has lost key 2 and still shows key 4.
INSTANTIATE_TEST_SUITE_P(
    StoredLevels, LevelsStrip,
    ::testing::Values(StripCase{1, {1, 2, 3, 4, 5}, {X, N, N, N, N}, true, true, 0.0f, false},
                      StripCase{3, {1, 2, 3, 4, 5}, {C, C, X, N, N}, false, true, 40.0f, false},
                      StripCase{5, {1, 2, 3, 4, 5}, {C, C, C, C, X}, false, false, 80.0f, true},
                      StripCase{6, {6, 7, 8, 9, 10}, {X, N, N, N, N}, true, true, 0.0f, false}),
    [](const ::testing::TestParamInfo<StripCase>& info) {
        return "Level" + std::to_string(info.param.level);
    });

// At level 3 the menu shows key 4 and a slider at 40, so there is something to vanish when the
// match starts.
TEST(LevelsStrip, HidingItLeavesNothingOfTheMenuBehind) {
    GameScene game(3);
    game.StartMatch();
    game.Seconds(0.5);
    SceneObject& strip = Named(game, "LevelsSection");
    EXPECT_FALSE(strip.activeSelf());
    EXPECT_FALSE(Named(game, "ControllerSection").activeSelf());
    for (int i = 1; i <= 4; ++i)
        EXPECT_FLOAT_EQ(ImageOf(ChildOf(strip, "Level" + std::to_string(i) + "KeyIcon")).alpha(), 0.0f);
    EXPECT_FLOAT_EQ(ChildOf(strip, "LevelProgress").transform.localScale().x, 0.0f);
}
