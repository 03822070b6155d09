#include <gtest/gtest.h>

#include "platform/ui/Display.h"

namespace {
struct ColumnCase {
    const char* name;
    int deviceWidth, deviceHeight;
    bool keepPortrait;
    Rect column;  // in device pixels
    int gameHeight;
};

class DisplayColumn : public ::testing::TestWithParam<ColumnCase> {};

// The game's screen takes the column's shape: the whole device while it is portrait or the column is not
// wanted, else a 9 by 16 column the device's height, centred; points map through the column, and those
// beside it fall off the screen.
TEST_P(DisplayColumn, TheGamesScreenIsTheColumnAndPointsMapThroughIt) {
    const ColumnCase& c = GetParam();
    Display display;
    display.SetPortraitColumn(c.keepPortrait);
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
    ::testing::Values(ColumnCase{"PhoneUpright", 540, 960, true, {0, 0, 540, 960}, 853},
                      ColumnCase{"WideWindow", 1280, 720, true, {437, 0, 405, 720}, 853},
                      ColumnCase{"WideWindowStretched", 1280, 720, false, {0, 0, 1280, 720}, 270},
                      ColumnCase{"SquareWindow", 800, 800, true, {0, 0, 800, 800}, 480}),
    [](const auto& info) { return std::string(info.param.name); });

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
