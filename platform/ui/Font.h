#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A TrueType font read from a file: the metrics that lay text out and the glyph shapes that draw it.
// Sizes are em sizes: a font size of 24 makes the font's em square 24 units tall. Metrics are the same
// with or without a window, so headless layout measures exactly what a window draws.
class Font {
public:
    // A glyph's coverage bitmap: one byte per pixel, top row first, placed relative to the pen on the
    // baseline by `left` (rightwards) and `top` (upwards to the bitmap's first row).
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<std::uint8_t> coverage;
    };

    // Reads a font file, to be known by `id`; throws AssetError naming the file when it is missing or not a
    // font.
    Font(const std::filesystem::path& file, int id);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& file() const { return _file; }
    // A number unique to this font within its library (one engine's fonts), for caches keyed by font.
    int id() const { return _id; }

    // Distance from the baseline up to the tallest glyphs, at `size`.
    float Ascent(float size) const;
    // Distance from the baseline down to the deepest glyphs, at `size` (positive).
    float Descent(float size) const;
    // Distance from one baseline to the next, at `size`.
    float LineHeight(float size) const;
    // How far the pen moves after `codepoint`, at `size`; a character the font lacks is measured as '?'.
    float Advance(char32_t codepoint, float size) const;
    // The kerning adjustment between two neighbours, at `size` (usually negative or zero).
    float Kerning(char32_t left, char32_t right, float size) const;
    bool HasGlyph(char32_t codepoint) const;
    // The glyph's coverage rendered at an em size of `pixelSize` pixels.
    Bitmap Rasterize(char32_t codepoint, int pixelSize) const;

private:
    struct Impl;
    int GlyphOf(char32_t codepoint) const;

    std::filesystem::path _file;
    int _id;
    std::unique_ptr<Impl> _impl;
};
