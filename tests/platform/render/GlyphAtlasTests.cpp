#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/GlyphAtlas.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"

namespace {
class GlyphAtlasTest : public ::testing::Test {
protected:
    // One channel of the atlas pixel at `x`, `y` from the corner `uvMin` of a bitmap in it.
    std::uint8_t Channel(glm::vec2 uvMin, int x, int y, int channel) const {
        int ax = static_cast<int>(std::lround(uvMin.x * GlyphAtlas::size)) + x;
        int ay = static_cast<int>(std::lround(uvMin.y * GlyphAtlas::size)) + y;
        return atlas.pixels()[(static_cast<std::size_t>(ay) * GlyphAtlas::size + ax) * 2 + channel];
    }

    FontLibrary fonts;
    GlyphAtlas atlas;
};
}  // namespace

// A full block at 40 pixels with a rim of 3 pixels, each of its eight copies at half alpha: the glyph's
// own coverage stays as it is, the rim reaches beyond it, and where all eight copies overlap they cover
// what eight layers of half alpha cover, not just half.
TEST_F(GlyphAtlasTest, ARimIsBakedRoundTheGlyphAndLeavesItsCoverageAlone) {
    const Font& font = *fonts.Regular();
    const char32_t block = U'\u2588';
    GlyphAtlas::Entry plain = atlas.Get(font, block, 40.0f);
    GlyphAtlas::Entry rimmed = atlas.Get(font, block, 40.0f, GlyphAtlas::Rim{3.0f / 40.0f, 0.5f});
    ASSERT_GT(plain.width, 10);
    ASSERT_GT(plain.height, 10);
    EXPECT_EQ(rimmed.width, plain.width);
    EXPECT_EQ(rimmed.height, plain.height);
    EXPECT_EQ(rimmed.left, plain.left);
    EXPECT_EQ(rimmed.top, plain.top);
    EXPECT_EQ(rimmed.rimPad, 4) << "three pixels of rim and one for filtering";
    EXPECT_EQ(plain.rimPad, 0);

    for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x < plain.width; ++x) {
            ASSERT_EQ(Channel(rimmed.uvMin, x, y, 0), Channel(plain.uvMin, x, y, 0))
                << "coverage at " << x << ", " << y;
            ASSERT_EQ(Channel(plain.uvMin, x, y, 1), 0) << "a plain glyph has no rim";
        }
    }
    int rimWidth = plain.width + 2 * rimmed.rimPad;
    int rimHeight = plain.height + 2 * rimmed.rimPad;
    int middle = rimHeight / 2;
    EXPECT_EQ(Channel(rimmed.rimUvMin, rimWidth / 2, middle, 1), 254)
        << "eight copies of half alpha leave 1/256 uncovered";
    EXPECT_GT(Channel(rimmed.rimUvMin, 2, middle, 1), 100) << "two pixels out, the rim still shows";
    for (int x = 0; x < rimWidth; ++x) {
        EXPECT_EQ(Channel(rimmed.rimUvMin, x, 0, 1), 0) << "the rim ends inside its bitmap, " << x;
        EXPECT_EQ(Channel(rimmed.rimUvMin, x, rimHeight - 1, 1), 0) << x;
    }
}
