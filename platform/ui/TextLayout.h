#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/TextStyle.h"
#include "platform/util/Color.h"

class Font;

// Text laid out in a box: where each visible glyph's pen sits on its baseline, line by line, in the
// box's units with y growing upwards. Lines break at newlines and, when wrapping, at the last space that
// keeps the line inside the box (or within a word too long for a line of its own).
class TextLayout {
public:
    struct Glyph {
        char32_t codepoint;
        const Font* font;
        float size;     // em size
        glm::vec2 pen;  // on the baseline, where the glyph's origin goes
        Color color;
    };
    struct Line {
        float width = 0.0f;   // from the first glyph's origin to the last glyph's advance
        float height = 0.0f;  // baseline to baseline
        float baseline = 0.0f;
    };

    // Lays `text` out in `box`; a box of no width never wraps. Throws std::logic_error without a font.
    static TextLayout Build(std::string_view text, const TextStyle& style, Rect box);
    // The size of the text laid out without wrapping: its widest line and the height of all lines.
    static glm::vec2 Measure(std::string_view text, const TextStyle& style);

    std::vector<Glyph> glyphs;  // visible glyphs only: spaces move the pen and draw nothing
    std::vector<Line> lines;
    glm::vec2 size{0.0f};  // widest line, total height
};
