#pragma once

#include <memory>
#include <unordered_map>

class GlyphAtlas;
struct Sprite;

// The textures the renderer samples: sprites (uploaded on first use, dropped when the sprite is gone),
// a plain white texel, the soft dot particles use by default, and the glyph atlas (re-uploaded when it
// has changed).
class GlTextures {
public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    unsigned int Sprite(const std::shared_ptr<const ::Sprite>& sprite);
    unsigned int white() const { return _white; }
    unsigned int dot() const { return _dot; }
    unsigned int Glyphs(const GlyphAtlas& atlas);
    // Drops the textures of sprites that no longer exist.
    void Prune();

private:
    struct Cached {
        std::weak_ptr<const ::Sprite> source;
        unsigned int texture = 0;
    };
    std::unordered_map<const ::Sprite*, Cached> _sprites;
    unsigned int _white = 0;
    unsigned int _dot = 0;
    unsigned int _glyphs = 0;
    int _glyphVersion = -1;  // of the atlas as last uploaded
    int _glyphGeneration = -1;
    int _glyphOpenRow = 0;
};
