#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <array>

#include "platform/ui/Font.h"

namespace {
constexpr std::array<int, 14> rasterSizes = {10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 64, 80, 96, 128};
}  // namespace

GlyphAtlas::GlyphAtlas() {
    Reset();
}

void GlyphAtlas::Reset() {
    _pixels.assign(static_cast<std::size_t>(size) * size, 0);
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
    int pixelSize = RasterSize(screenPixels);
    auto key = std::make_tuple(font.id(), pixelSize, codepoint);
    if (auto it = _entries.find(key); it != _entries.end())
        return it->second;

    Font::Bitmap bitmap = font.Rasterize(codepoint, pixelSize);
    // one pixel of space around each glyph keeps neighbours from bleeding in when scaled
    int w = bitmap.width + 1;
    int h = bitmap.height + 1;
    if (_penX + w >= size) {
        _penX = 1;
        _penY += _rowHeight;
        _rowHeight = 0;
    }
    if (_penY + h >= size) {
        Reset();
        return Get(font, codepoint, screenPixels);
    }
    for (int row = 0; row < bitmap.height; ++row) {
        std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                    _pixels.begin() + static_cast<std::ptrdiff_t>(_penY + row) * size + _penX);
    }
    Entry entry;
    entry.uvMin = glm::vec2(_penX, _penY) / static_cast<float>(size);
    entry.uvMax = glm::vec2(_penX + bitmap.width, _penY + bitmap.height) / static_cast<float>(size);
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    entry.pixelSize = pixelSize;
    _penX += w;
    _rowHeight = std::max(_rowHeight, h);
    ++_version;
    return _entries.emplace(key, entry).first->second;
}
