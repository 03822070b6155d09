#include <gtest/gtest.h>

#include "platform/ui/Display.h"

namespace {
struct ColumnCase {
    const char* name;
    int deviceWidth, deviceHeight;
    bool keepPortrait;
    Rect column;  // in device pixels
    int gameHeight;
    ColumnRule rule = ColumnRule::WiderThanTall;
};

class DisplayColumn : public ::testing::TestWithParam<ColumnCase> {};

// The game's screen takes the column's shape: the whole device while the rule does not call it wide or
// the column is not wanted, else a 9 by 16 column the device's height, centred; points map through the
// column, and those beside it fall off the screen.
TEST_P(DisplayColumn, TheGamesScreenIsTheColumnAndPointsMapThroughIt) {
    const ColumnCase& c = GetParam();
    Display display;
    display.SetPortraitColumn(c.keepPortrait, c.rule);
    display.SetDeviceSize(c.deviceWidth, c.deviceHeight);
    display.SetResolution(480, c.gameHeight, false, 60);
    EXPECT_EQ(display.column(), c.column);
    EXPECT_EQ(display.width(), 480);
    EXPECT_EQ(display.height(), c.gameHeight);
    EXPECT_FLOAT_EQ(display.renderScale(), 480.0f / c.column.width);

    auto fraction = [&](float x, float yFromTop) {
        return glm::vec2(x / static_cast<float>(c.deviceWidth),
                         yFromTop / static_cast<float>(c.deviceHeight));
    };
    glm::vec2 centre = display.DeviceToScreen(fraction(c.column.center().x, c.column.center().y));
    EXPECT_NEAR(centre.x, 240.0f, 1e-2f);
    EXPECT_NEAR(centre.y, c.gameHeight * 0.5f, 1e-2f);
    glm::vec2 topLeft = display.DeviceToScreen(fraction(c.column.x, 0.0f));
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-2f);
    EXPECT_NEAR(topLeft.y, static_cast<float>(c.gameHeight), 1e-2f);
    if (c.column.x > 0.0f) {
        EXPECT_LT(display.DeviceToScreen(fraction(c.column.x * 0.5f, 10.0f)).x, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DisplayColumn,
    ::testing::Values(
        ColumnCase{"PhoneUpright", 540, 960, true, {0, 0, 540, 960}, 853},
        ColumnCase{"WideWindow", 1280, 720, true, {437, 0, 405, 720}, 853},
        ColumnCase{"WideWindowStretched", 1280, 720, false, {0, 0, 1280, 720}, 270},
        ColumnCase{"SquareWindow", 800, 800, true, {0, 0, 800, 800}, 480},
        ColumnCase{
            "BrowserSquareWindow", 800, 800, true, {175, 0, 450, 800}, 853, ColumnRule::WiderThanPhone},
        ColumnCase{
            "BrowserTabletUpright", 768, 1024, true, {96, 0, 576, 1024}, 853, ColumnRule::WiderThanPhone},
        ColumnCase{
            "BrowserLandscapePhone", 844, 390, true, {312, 0, 219, 390}, 853, ColumnRule::WiderThanPhone},
        ColumnCase{"BrowserPhoneUpright", 540, 960, true, {0, 0, 540, 960}, 853, ColumnRule::WiderThanPhone},
        ColumnCase{"BrowserTallPhone", 360, 800, true, {0, 0, 360, 800}, 1066, ColumnRule::WiderThanPhone}),
    [](const auto& info) { return std::string(info.param.name); });

// A phone turned on its side mid-match gets the column at once, and loses it when turned back; the game
// stays 480 pixels across throughout.
TEST(DisplayColumn, TurningThePhoneLaysTheScreenOutAgain) {
    Display display;
    display.SetPortraitColumn(true, ColumnRule::WiderThanPhone);
    display.SetDeviceSize(390, 844);
    display.SetResolution(480, 1038, false, 60);
    display.SetDeviceSize(844, 390);
    EXPECT_EQ(display.column(), (Rect{312, 0, 219, 390}));
    EXPECT_EQ(display.width(), 480);
    EXPECT_EQ(display.height(), 854);
    display.SetDeviceSize(390, 844);
    EXPECT_EQ(display.column(), (Rect{0, 0, 390, 844}));
    EXPECT_EQ(display.height(), 1038);
}

// Insets are measured from the device's edges: beside a column they first cover the sky, and only what
// reaches past it narrows the game's safe area.
TEST(DisplayColumn, InsetsBesideTheColumnReachIntoItOnlyPastTheSky) {
    Display display;
    display.SetPortraitColumn(true);
    display.SetDeviceSize(1280, 720);
    display.SetResolution(480, 853, false, 60);
    display.SetSafeAreaInsets(400, 0, 500, 72);
    float scale = 480.0f / 405.0f;
    Rect safe = display.safeArea();
    EXPECT_FLOAT_EQ(safe.x, 0.0f) << "the left inset ends in the sky";
    EXPECT_NEAR(safe.width, 480.0f - (500.0f - 438.0f) * scale, 1e-3f);
    EXPECT_NEAR(safe.y, 72.0f * 853.0f / 720.0f, 1e-3f);
}
}  // namespace
