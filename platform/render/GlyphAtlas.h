#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <tuple>
#include <vector>

class Font;

// Rendered glyphs packed into one bitmap of two bytes per pixel (top row first): the glyph's coverage,
// then the coverage of its rim where it has one, for drawing text as textured quads. Glyphs are rendered
// at a handful of sizes and scaled to the size on screen, so a label that grows in a tween does not fill
// the atlas with every size it passes through. When the atlas is full it starts over, and its generation
// changes, so whoever holds entries knows to look them up again.
class GlyphAtlas {
public:
    static constexpr int size = 1024;

    // A rim round a glyph: what eight copies of it cover, moved `width` em to the compass points and each
    // drawn with `alpha`, blended over one another. Baked once with that alpha, it draws as one quad in the
    // rim's colour at the label's own alpha, where the copies took eight.
    struct Rim {
        float width = 0.0f;  // a fraction of the em size
        float alpha = 0.0f;
    };

    struct Entry {
        glm::vec2 uvMin{0.0f};  // texture coordinates, v = 0 at the bitmap's top row
        glm::vec2 uvMax{0.0f};
        int width = 0;  // the glyph's bitmap in pixels at `pixelSize`
        int height = 0;
        int left = 0;  // from the pen, rightwards
        int top = 0;   // from the baseline, upwards
        int pixelSize = 0;
        // With a rim: the rim's bitmap, which reaches `rimPad` pixels beyond the glyph's on every side.
        glm::vec2 rimUvMin{0.0f};
        glm::vec2 rimUvMax{0.0f};
        int rimPad = 0;
    };

    GlyphAtlas();

    // The glyph rendered at the raster size for an em size of `screenPixels` on screen.
    const Entry& Get(const Font& font, char32_t codepoint, float screenPixels);
    // The same with `rim` round it, when the rim has a width and an alpha.
    const Entry& Get(const Font& font, char32_t codepoint, float screenPixels, Rim rim);
    // The raster size used for an em size on screen: the smallest of our sizes that is at least as big.
    static int RasterSize(float screenPixels);

    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    // Changes whenever pixels are added or the atlas starts over.
    int version() const { return _version; }
    // Changes whenever the atlas starts over.
    int generation() const { return _generation; }
    // Rows from here down may still gain pixels; the rows above are full until the atlas starts over.
    int openRow() const { return _penY; }
    // Rows from here down hold no pixels yet.
    int unusedRow() const { return _penY + _rowHeight; }

private:
    void Reset();

    std::vector<std::uint8_t> _pixels;
    // by font, raster size, code point, and the rim's width in sixteenths of a pixel and its alpha in 255ths
    std::map<std::tuple<int, int, char32_t, int, int>, Entry> _entries;
    int _penX = 1;
    int _penY = 1;
    int _rowHeight = 0;
    int _version = 0;
    int _generation = 0;
};
