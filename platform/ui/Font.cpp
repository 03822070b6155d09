/*
 * Loads a TrueType file through stb_truetype and answers metric and bitmap queries from it. The
 * constructor must succeed before anything else works: it fills the shared state that later calls
 * scale from font units to the asked size. Characters pass through one cached lookup that swaps in
 * '?' for missing ones, so advance, kerning and bitmap agree on the glyph.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/assets/AssetError.h"

struct Font::Impl {
    // stb keeps a pointer into these bytes instead of copying them, so they must stay unchanged as
    // long as `info` is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;  // font units in one em, through stb's em scale for a size of 1
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // Const methods fill both maps, so calls on one font must not overlap between threads.
    mutable std::unordered_map<char32_t, int> glyphs;  // codepoint -> glyph index, 0 when missing
    mutable std::unordered_map<int, int> advances;     // glyph index -> advance in font units
};

Font::Font(const std::filesystem::path& file, int id)
    : _file(file), _id(id), _impl(std::make_unique<Impl>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError("font " + file.string() + ": cannot be read (no such file?)");
    // in one go: a character at a time takes longer than the rest of the game's start-up in the browser
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string& text = whole.str();
    _impl->data.assign(text.begin(), text.end());
    const unsigned char* bytes = _impl->data.data();
    // An empty file has no header to look at, so it takes the failure path without calling stb.
    int offset = _impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&_impl->info, bytes, offset))
        throw AssetError("font " + file.string() + ": not a TrueType font");
    stbtt_GetFontVMetrics(&_impl->info, &_impl->ascent, &_impl->descent, &_impl->lineGap);
    // For a font of 2048 units per em stb returns 1/2048, and the inverse gives back 2048.
    _impl->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&_impl->info, 1.0f);
}

Font::~Font() = default;

int Font::GlyphOf(char32_t codepoint) const {
    auto [it, added] = _impl->glyphs.try_emplace(codepoint, 0);
    if (added) {
        it->second = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
        // The substitute is stored under the missing codepoint, so the search runs once; a font
        // without '?' too ends at glyph 0.
        if (it->second == 0 && codepoint != U'?')
            it->second = stbtt_FindGlyphIndex(&_impl->info, '?');
    }
    return it->second;
}

bool Font::HasGlyph(char32_t codepoint) const {
    // Asks stb directly, since GlyphOf would report the '?' glyph for a missing character.
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) != 0;
}

float Font::Ascent(float size) const {
    return static_cast<float>(_impl->ascent) * size / _impl->unitsPerEm;
}

float Font::Descent(float size) const {
    // Font files give descent as negative below the baseline; the sign is turned to make a
    // distance.
    return -static_cast<float>(_impl->descent) * size / _impl->unitsPerEm;
}

float Font::LineHeight(float size) const {
    return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) * size / _impl->unitsPerEm;
}

float Font::Advance(char32_t codepoint, float size) const {
    int glyph = GlyphOf(codepoint);
    // Keyed by glyph, so all characters shown as '?' share one entry.
    auto [it, added] = _impl->advances.try_emplace(glyph, 0);
    if (added) {
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&_impl->info, glyph, &it->second, &bearing);
    }
    return static_cast<float>(it->second) * size / _impl->unitsPerEm;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    int units = stbtt_GetGlyphKernAdvance(&_impl->info, GlyphOf(left), GlyphOf(right));
    return static_cast<float>(units) * size / _impl->unitsPerEm;
}

Font::Bitmap Font::Rasterize(char32_t codepoint, int pixelSize) const {
    Bitmap bitmap;
    int glyph = GlyphOf(codepoint);
    float scale = static_cast<float>(pixelSize) / _impl->unitsPerEm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    bitmap.left = x0;
    // stb's box has y growing downwards from the baseline: y0 = -18 and y1 = 4 give height 22 and
    // top 18.
    bitmap.top = -y0;
    // Glyphs without an outline, such as a space, return here with no coverage.
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        bitmap.width = bitmap.height = 0;
        return bitmap;
    }
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height),
                           0);
    // The stride equals the width, so rows are packed without padding.
    stbtt_MakeGlyphBitmap(&_impl->info, bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width,
                          scale, scale, glyph);
    return bitmap;
}
