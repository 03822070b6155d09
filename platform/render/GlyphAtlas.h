#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <tuple>
#include <vector>

class Font;

// Rendered glyphs packed into one coverage bitmap (one byte per pixel, top row first), for drawing text
// as textured quads. Glyphs are rendered at a handful of sizes and scaled to the size on screen, so a
// label that grows in a tween does not fill the atlas with every size it passes through. When the atlas
// is full it starts over, and its generation changes, so whoever holds entries knows to look them up
// again.
class GlyphAtlas {
public:
    static constexpr int size = 1024;

    struct Entry {
        glm::vec2 uvMin{0.0f};  // texture coordinates, v = 0 at the bitmap's top row
        glm::vec2 uvMax{0.0f};
        int width = 0;  // the glyph's bitmap in pixels at `pixelSize`
        int height = 0;
        int left = 0;  // from the pen, rightwards
        int top = 0;   // from the baseline, upwards
        int pixelSize = 0;
    };

    GlyphAtlas();

    // The glyph rendered at the raster size for an em size of `screenPixels` on screen.
    const Entry& Get(const Font& font, char32_t codepoint, float screenPixels);
    // The raster size used for an em size on screen: the smallest of our sizes that is at least as big.
    static int RasterSize(float screenPixels);

    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    // Changes whenever pixels are added or the atlas starts over.
    int version() const { return _version; }
    // Changes whenever the atlas starts over.
    int generation() const { return _generation; }

private:
    void Reset();

    std::vector<std::uint8_t> _pixels;
    std::map<std::tuple<int, int, char32_t>, Entry> _entries;  // by font, raster size and code point
    int _penX = 1;
    int _penY = 1;
    int _rowHeight = 0;
    int _version = 0;
    int _generation = 0;
};
