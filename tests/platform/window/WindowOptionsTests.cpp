/*
 * Checks that command-style text becomes window sizes and safe-area insets, with malformed text
 * refused by a std::invalid_argument, and that a window without OpenGL fails with a WindowError.
 * The parsing tests need no engine, while the window test builds one and expects it to keep its
 * headless renderer afterwards.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cstdlib>

#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/render/NullRenderer.h"
#include "platform/window/WindowError.h"
#include "platform/window/WindowOptions.h"

using ::testing::HasSubstr;

TEST(WindowOptions, ReadsSizesAndRefusesAnythingElseByName) {
    EXPECT_EQ(WindowOptions::ParseSize("540x960"), glm::ivec2(540, 960));
    EXPECT_EQ(WindowOptions::ParseSize("1080X1920"), glm::ivec2(1080, 1920));
    // Refusal is not just about form: "12x12" is well formed but still refused, as are spaces, a
    // sign and a third number.
    for (const char* bad :
         {"540", "540x", "x960", "540x960x2", "-540x960", "12x12", "540 x 960", "axb", ""}) {
        try {
            WindowOptions::ParseSize(bad);
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("\"") + bad + "\""));
        }
    }
}

TEST(WindowOptions, ReadsFourSafeAreaInsets) {
    EXPECT_EQ(WindowOptions::ParseSafeArea("0,44,0,34"), (std::array<float, 4>{0, 44, 0, 34}));
    EXPECT_EQ(WindowOptions::ParseSafeArea("10.5,0,10.5,0"), (std::array<float, 4>{10.5f, 0, 10.5f, 0}));
    // Exactly four fields are required, so a trailing comma fails as surely as a missing number,
    // and a negative inset is refused.
    for (const char* bad : {"0,44,0", "0,44,0,34,1", "0,-4,0,0", "a,b,c,d", "0,,0,0", "", "0,44,0,34,"}) {
        EXPECT_THROW(WindowOptions::ParseSafeArea(bad), std::invalid_argument) << bad;
    }
}

// The driver is chosen through the environment, so it must be set before the Window is
// constructed.
TEST(Window, WithoutOpenGlTheWindowSaysWhyItCannotOpen) {
    // SDL's dummy video driver has no OpenGL, as a machine without a display has no window
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine engine(BOMBTAG_TEST_ASSETS);
    try {
        Window window(engine, WindowOptions{});
        ADD_FAILURE() << "a window opened without OpenGL";
    } catch (const WindowError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot open a window"));
    }
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(dynamic_cast<NullRenderer*>(engine.renderer.get()), nullptr) << "the headless renderer stays";
}
