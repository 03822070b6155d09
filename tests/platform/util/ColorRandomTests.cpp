/*
 * Checks colour conversion, hex text and seeded random draws; the tests share no state.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/util/Color.h"
#include "platform/util/Random.h"

TEST(Color, HsvRoundTripAndNoClampOnTheWayBack) {
    float h, s, v;
    Color::RGBToHSV({1.0f, 0.5f, 0.0f, 1.0f}, h, s, v);
    // Red leads and green is halfway, so the hue is 0.5 / 6 of a turn, which is 30 of 360 degrees.
    EXPECT_NEAR(h, 30.0f / 360.0f, 1e-6);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    // A brightness above one must survive the conversion: red becomes 1.25 and green 0.5 * 1.25 =
    // 0.625.
    Color back = Color::HSVToRGB(h, s, v * 1.25f);
    EXPECT_FLOAT_EQ(back.r, 1.25f);
    EXPECT_NEAR(back.g, 0.625f, 1e-6);
    EXPECT_EQ(Color::HSVToRGB(0.7f, 0.0f, 0.4f), (Color{0.4f, 0.4f, 0.4f, 1.0f}));
    Color::RGBToHSV({0.2f, 0.2f, 0.2f, 1.0f}, h, s, v);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
}

TEST(Color, HexParsingAndPrinting) {
    EXPECT_EQ(Color::FromHex("#FF0000")->ToHex(), "#FF0000");
    EXPECT_EQ(Color::FromHex("00FF0080")->ToHex(), "#00FF0080");
    EXPECT_FALSE(Color::FromHex("#GG0000"));
    EXPECT_FALSE(Color::FromHex("#FFF"));
}

TEST(Random, RangesHonourTheirEndsAndTheSeedReplays) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int draw = random.Range(3, 6);
        ASSERT_GE(draw, 3);
        ASSERT_LT(draw, 6);
        seen.insert(draw);
        float f = random.Range(0.85f, 1.15f);
        ASSERT_GE(f, 0.85f);
        ASSERT_LE(f, 1.15f);
    }
    // The whole-number range leaves out its upper end, so only 3, 4 and 5 turn up.
    EXPECT_EQ(seen.size(), 3u);
    // An empty range gives back its lower end.
    EXPECT_EQ(random.Range(5, 5), 5);
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}
