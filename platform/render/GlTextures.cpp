/*
 * Uploads pixels to OpenGL textures and hands out their names, making each sprite's texture the
 * first time it is asked for and keeping it for later calls. New textures go through one helper,
 * which also builds the smaller levels for sprites and the dot. The glyph texture is instead
 * brought up to date in place, by comparing the atlas's version and generation with those of the
 * last upload. Uploads leave their texture bound while cached answers bind nothing, so callers
 * must bind the returned name themselves. All of it, destruction included, needs the context
 * current.
 */
#include "platform/render/GlTextures.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/Sprite.h"

namespace {
// The next smaller level of an RGBA texture: each texel the mean of the 2 x 2 above it (a side one texel
// long lends that texel to both).
std::vector<std::uint8_t> HalfLevel(const std::vector<std::uint8_t>& above, int width, int height) {
    // Halves round down, as OpenGL requires of each level: a side of 5 becomes 2, then 1.
    int w = std::max(1, width / 2);
    int h = std::max(1, height / 2);
    std::vector<std::uint8_t> below(static_cast<std::size_t>(w) * h * 4);
    auto texel = [&](int x, int y) {
        // The clamp acts only on a side of length 1, where 2 * 0 + 1 would read past the end.
        std::size_t i = static_cast<std::size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1);
        return &above[i * 4];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* quad[4] = {texel(2 * x, 2 * y), texel(2 * x + 1, 2 * y),
                                           texel(2 * x, 2 * y + 1), texel(2 * x + 1, 2 * y + 1)};
            std::uint8_t* out = &below[(static_cast<std::size_t>(y) * w + x) * 4];
            // Adding 2 rounds to the nearest value: 0, 0, 0 and 2 give 1, and four times 255 still
            // gives 255.
            for (int c = 0; c < 4; ++c)
                out[c] =
                    static_cast<std::uint8_t>((quad[0][c] + quad[1][c] + quad[2][c] + quad[3][c] + 2) / 4);
        }
    }
    return below;
}

// The smaller levels of the bound RGBA texture, made here rather than by glGenerateMipmap: a texture
// whose levels the software renderer drew itself made it finish the whole frame drawn so far before the
// first draw that sampled it, every frame.
void UploadSmallerLevels(int width, int height, const std::uint8_t* pixels) {
    std::vector<std::uint8_t> level(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    int count = 0;
    // An 8 x 2 texture gets levels of 4 x 1, 2 x 1 and 1 x 1, so count ends at 3; a 1 x 1 texture
    // gets none.
    while (width > 1 || height > 1) {
        level = HalfLevel(level, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, ++count, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count);
}

// Mipmapped textures are RGBA.
GLuint MakeTexture(int width, int height, GLenum format, const void* pixels, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed, and the default alignment of 4 would misread two-byte texels in
    // rows of odd width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = format == GL_RG ? GL_RG8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        UploadSmallerLevels(width, height, static_cast<const std::uint8_t*>(pixels));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // The default filter expects mipmaps; with level 0 alone the texture would be incomplete
        // and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}
}  // namespace

GlTextures::GlTextures() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = MakeTexture(1, 1, GL_RGBA, white, false);
    // a round dot, opaque in the middle and fading smoothly to nothing at its rim
    constexpr int size = 64;
    std::vector<std::uint8_t> dot(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured at texel centres, so x runs from about -0.984 to 0.984, symmetric about the
            // middle.
            float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::size_t i = (static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)) * 4;
            // White even where transparent, so filtering doesn't darken the rim.
            dot[i] = dot[i + 1] = dot[i + 2] = 255;
            // Smoothstep of the distance from the rim: halfway out, a is 0.5 and alpha 128.
            dot[i + 3] = static_cast<std::uint8_t>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
        }
    }
    _dot = MakeTexture(size, size, GL_RGBA, dot.data(), true);
}

GlTextures::~GlTextures() {
    for (auto& [sprite, cached] : _sprites)
        glDeleteTextures(1, &cached.texture);
    glDeleteTextures(1, &_white);
    glDeleteTextures(1, &_dot);
    if (_glyphs)
        glDeleteTextures(1, &_glyphs);
}

unsigned int GlTextures::Sprite(const std::shared_ptr<const ::Sprite>& sprite) {
    if (!sprite)
        return _white;
    // The key is a bare address, which a new sprite may reuse after the old one is gone. Comparing
    // the locked weak pointer catches that, and the stale texture is replaced.
    Cached& cached = _sprites[sprite.get()];
    if (cached.texture && cached.source.lock() == sprite)
        return cached.texture;
    if (cached.texture)
        glDeleteTextures(1, &cached.texture);
    cached.source = sprite;
    cached.texture = MakeTexture(sprite->width, sprite->height, GL_RGBA, sprite->pixels.data(), true);
    return cached.texture;
}

unsigned int GlTextures::Glyphs(const GlyphAtlas& atlas) {
    if (!_glyphs) {
        _glyphs = MakeTexture(GlyphAtlas::size, GlyphAtlas::size, GL_RG, atlas.pixels().data(), false);
    } else if (_glyphVersion != atlas.version()) {
        // only the rows that may have changed since the last upload, unless the atlas has started over
        bool sameGeneration = atlas.generation() == _glyphGeneration;
        // Between resets the atlas fills downwards, so earlier rows are unchanged. If row 40 was
        // open at the last upload and row 90 is the first unused now, rows 40 to 89 are sent.
        int first = sameGeneration ? _glyphOpenRow : 0;
        int end = sameGeneration ? atlas.unusedRow() : GlyphAtlas::size;
        glBindTexture(GL_TEXTURE_2D, _glyphs);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, GlyphAtlas::size, end - first, GL_RG, GL_UNSIGNED_BYTE,
                        atlas.pixels().data() + static_cast<std::size_t>(first) * GlyphAtlas::size * 2);
    }
    // Recorded only after the upload, which needs the previous open row. Glyphs added after this
    // call reach the texture at the next one.
    _glyphVersion = atlas.version();
    _glyphGeneration = atlas.generation();
    _glyphOpenRow = atlas.openRow();
    return _glyphs;
}

void GlTextures::Prune() {
    for (auto it = _sprites.begin(); it != _sprites.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            // Erasing returns the next entry, so the loop advances itself only when it keeps one.
            it = _sprites.erase(it);
        } else {
            ++it;
        }
    }
}
