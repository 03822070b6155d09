#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/Font.h"

namespace {
constexpr std::array<int, 14> rasterSizes = {10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 64, 80, 96, 128};
constexpr float rimSteps = 16.0f;  // rim widths are kept to a sixteenth of a pixel

// The glyph's coverage at a point between its pixels' centres, blended from the four nearest, as a
// texture unit filters it; nothing beyond the edges of the bitmap, where a quad of the glyph would end.
float Coverage(const Font::Bitmap& glyph, float x, float y) {
    if (x < -0.5f || y < -0.5f || x > static_cast<float>(glyph.width) - 0.5f ||
        y > static_cast<float>(glyph.height) - 0.5f)
        return 0.0f;
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0);
    float fy = y - static_cast<float>(y0);
    auto at = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= glyph.width || py >= glyph.height)
            return 0.0f;
        return static_cast<float>(glyph.coverage[static_cast<std::size_t>(py) * glyph.width + px]) / 255.0f;
    };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// What eight copies of the glyph cover together, moved `radius` pixels to the compass points and each
// drawn with `alpha`, blended over one another: one minus the product of what each lets through. One
// value per pixel of the glyph's bitmap grown by `pad` on every side.
std::vector<std::uint8_t> RimCoverage(const Font::Bitmap& glyph, float radius, float alpha, int pad) {
    const float d = radius * 0.7071f;
    const glm::vec2 offsets[8] = {{radius, 0}, {-radius, 0}, {0, radius}, {0, -radius},
                                  {d, d},      {-d, d},      {d, -d},     {-d, -d}};
    int width = glyph.width + 2 * pad;
    int height = glyph.height + 2 * pad;
    std::vector<std::uint8_t> rim(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float through = 1.0f;
            for (glm::vec2 offset : offsets) {
                float covered = Coverage(glyph, static_cast<float>(x - pad) - offset.x,
                                         static_cast<float>(y - pad) - offset.y);
                through *= 1.0f - alpha * covered;
            }
            rim[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(std::lround((1.0f - through) * 255.0f));
        }
    }
    return rim;
}
}  // namespace

GlyphAtlas::GlyphAtlas() {
    Reset();
}

void GlyphAtlas::Reset() {
    _pixels.assign(static_cast<std::size_t>(size) * size * 2, 0);
    _entries.clear();
    _penX = 1;
    _penY = 1;
    _rowHeight = 0;
    ++_version;
    ++_generation;
}

int GlyphAtlas::RasterSize(float screenPixels) {
    for (int candidate : rasterSizes) {
        if (static_cast<float>(candidate) >= screenPixels)
            return candidate;
    }
    return rasterSizes.back();
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const Font& font, char32_t codepoint, float screenPixels) {
    return Get(font, codepoint, screenPixels, Rim{});
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const Font& font, char32_t codepoint, float screenPixels, Rim rim) {
    int pixelSize = RasterSize(screenPixels);
    int rimWidth = static_cast<int>(std::lround(rim.width * static_cast<float>(pixelSize) * rimSteps));
    int rimAlpha = static_cast<int>(std::lround(std::clamp(rim.alpha, 0.0f, 1.0f) * 255.0f));
    if (rimWidth <= 0 || rimAlpha <= 0)
        rimWidth = rimAlpha = 0;
    auto key = std::make_tuple(font.id(), pixelSize, codepoint, rimWidth, rimAlpha);
    if (auto it = _entries.find(key); it != _entries.end())
        return it->second;

    Font::Bitmap bitmap = font.Rasterize(codepoint, pixelSize);
    float radius = static_cast<float>(rimWidth) / rimSteps;
    // the rim's bitmap reaches as far as the copies do, and one pixel more for filtering
    int pad = rimWidth > 0 && bitmap.width > 0 ? static_cast<int>(std::ceil(radius)) + 1 : 0;
    // one pixel of space around each bitmap keeps neighbours from bleeding in when scaled
    int w = bitmap.width + 2 * pad + 1;
    int h = bitmap.height + 2 * pad + 1;
    if (_penX + w >= size) {
        _penX = 1;
        _penY += _rowHeight;
        _rowHeight = 0;
    }
    if (_penY + h >= size) {
        Reset();
        return Get(font, codepoint, screenPixels, rim);
    }
    auto pixel = [&](int x, int y) {
        return static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x);
    };
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column)
            _pixels[pixel(_penX + pad + column, _penY + pad + row) * 2] =
                bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width + column];
    }
    if (pad > 0) {
        std::vector<std::uint8_t> rimCoverage =
            RimCoverage(bitmap, radius, static_cast<float>(rimAlpha) / 255.0f, pad);
        int rimRowLength = bitmap.width + 2 * pad;
        for (int row = 0; row < bitmap.height + 2 * pad; ++row) {
            for (int column = 0; column < rimRowLength; ++column)
                _pixels[pixel(_penX + column, _penY + row) * 2 + 1] =
                    rimCoverage[static_cast<std::size_t>(row) * rimRowLength + column];
        }
    }
    Entry entry;
    entry.uvMin = glm::vec2(_penX + pad, _penY + pad) / static_cast<float>(size);
    entry.uvMax =
        glm::vec2(_penX + pad + bitmap.width, _penY + pad + bitmap.height) / static_cast<float>(size);
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    entry.pixelSize = pixelSize;
    entry.rimUvMin = glm::vec2(_penX, _penY) / static_cast<float>(size);
    entry.rimUvMax =
        glm::vec2(_penX + bitmap.width + 2 * pad, _penY + bitmap.height + 2 * pad) / static_cast<float>(size);
    entry.rimPad = pad;
    _penX += w;
    _rowHeight = std::max(_rowHeight, h);
    ++_version;
    return _entries.emplace(key, entry).first->second;
}
