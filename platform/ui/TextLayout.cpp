/*
 * Turns marked-up text into placed glyphs in stages: the parsed runs become one flat array of
 * characters with font, size and colour settled, the array is cut into index ranges for lines, and
 * the lines are measured and then placed from the top down. Measuring finishes before placing
 * starts, since middle and lower alignment need the total height. Breaking, measuring and placing
 * take their advances from the same helper, so their widths agree.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"

namespace {
struct Char {
    char32_t codepoint;
    const Font* font;
    float size;
    Color color;
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u00A0';
}

std::vector<Char> Flatten(std::string_view text, const TextStyle& style) {
    if (!style.regular)
        throw std::logic_error("text layout without a font");
    const Font* boldFont = style.boldFont ? style.boldFont : style.regular;
    std::vector<Char> chars;
    for (const RichText::Run& run : RichText::Parse(text, style.richText).runs) {
        const Font* font = (run.bold || style.bold) ? boldFont : style.regular;
        float size = run.size.value_or(style.fontSize);
        Color color = run.color.value_or(style.color);
        for (char32_t c : run.text) {
            // Dropping carriage returns lets text with CR LF line ends break once per line, at the
            // newline.
            if (c == U'\r')
                continue;
            chars.push_back({c, font, size, color});
        }
    }
    return chars;
}

float AdvanceAfter(const std::vector<Char>& chars, std::size_t i) {
    const Char& c = chars[i];
    float advance = c.font->Advance(c.codepoint, c.size);
    if (i + 1 < chars.size()) {
        const Char& next = chars[i + 1];
        // Kerning belongs to one face at one size, so it is skipped where a tag changes either.
        if (next.font == c.font && next.size == c.size && next.codepoint != U'\n')
            advance += c.font->Kerning(c.codepoint, next.codepoint, c.size);
    }
    return advance;
}

// Index ranges [begin, end) of each line, spaces at a wrap point dropped.
std::vector<std::pair<std::size_t, std::size_t>> BreakLines(const std::vector<Char>& chars, float maxWidth) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t begin = 0;
    // `begin` may equal the character count, which gives text ending in a newline its last, empty
    // line: "a\n" yields [0, 1) and [2, 2). Setting `next` to the count plus one ends the loop.
    while (begin <= chars.size()) {
        float x = 0.0f;
        std::size_t i = begin;
        std::size_t lastSpace = chars.size();  // none yet
        std::size_t end = chars.size();
        std::size_t next = chars.size() + 1;
        for (; i < chars.size(); ++i) {
            if (chars[i].codepoint == U'\n') {
                end = i;
                next = i + 1;
                break;
            }
            float advance = AdvanceAfter(chars, i);
            bool space = IsSpace(chars[i].codepoint);
            // A line keeps its first character however narrow the box, so each pass moves forward.
            // Spaces may run past the edge without causing a break.
            if (maxWidth > 0.0f && !space && i > begin && x + advance > maxWidth) {
                // With advances of 10 and a width of 45, "ab cde" overflows at 'd' and breaks at
                // the space into [0, 2) and [3, 6). "abcdef" has no space to go back to and is cut
                // before 'e', into [0, 4) and [4, 6).
                if (lastSpace != chars.size()) {
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = i;
                    next = i;
                }
                break;
            }
            if (space)
                lastSpace = i;
            x += advance;
        }
        if (i == chars.size()) {
            end = chars.size();
            next = chars.size() + 1;
        }
        lines.emplace_back(begin, end);
        begin = next;
    }
    return lines;
}
}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextStyle& style, Rect box) {
    TextLayout layout;
    std::vector<Char> chars = Flatten(text, style);
    // Text that leaves no characters gives no lines and a zero size. A missing font still throws,
    // as Flatten checks that first.
    if (chars.empty())
        return layout;
    float maxWidth = style.wrap ? box.width : 0.0f;

    // measure each line
    struct Measured {
        std::size_t begin, end;
        float width, height, ascent;
    };
    std::vector<Measured> measured;
    for (auto [begin, end] : BreakLines(chars, maxWidth)) {
        Measured m{begin, end, 0.0f, 0.0f, 0.0f};
        std::size_t last = end;
        while (last > begin && IsSpace(chars[last - 1].codepoint))
            --last;  // trailing spaces take no room at a line's end
        float x = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            x += AdvanceAfter(chars, i);
            if (i + 1 == last)
                m.width = x;
        }
        // An empty line still takes the height of the text around it.
        const Char& probe = chars[std::min(begin, chars.size() - 1)];
        // An empty line takes its size from the newline that ends it or, after a final newline,
        // from that newline. Other lines start at 0 so that their largest character sets height
        // and ascent, the first one on a tie.
        float size = begin == end ? probe.size : 0.0f;
        const Font* font = probe.font;
        for (std::size_t i = begin; i < end; ++i) {
            if (chars[i].size > size) {
                size = chars[i].size;
                font = chars[i].font;
            }
        }
        m.height = font->LineHeight(size) * style.lineSpacing;
        m.ascent = font->Ascent(size);
        measured.push_back(m);
    }

    // place the block in the box
    float total = 0.0f;
    float widest = 0.0f;
    for (const Measured& m : measured) {
        total += m.height;
        widest = std::max(widest, m.width);
    }
    layout.size = {widest, total};
    // Depends on TextAnchor listing three columns for each of three rows: MiddleRight is 5, so
    // column 2 and row 1.
    int column = static_cast<int>(style.alignment) % 3;
    int row = static_cast<int>(style.alignment) / 3;
    // This is the block's upper edge. For a box at y 0 with height 100 and a block 40 high, it is
    // 100 for upper, 70 for middle and 40 for lower.
    float top = row == 0 ? box.yMax() : row == 1 ? box.y + (box.height + total) * 0.5f : box.y + total;

    // place the glyphs line by line
    for (const Measured& m : measured) {
        Line line;
        line.width = m.width;
        line.height = m.height;
        line.baseline = top - m.ascent;
        float x = column == 0   ? box.x
                  : column == 1 ? box.x + (box.width - m.width) * 0.5f
                                : box.xMax() - m.width;
        for (std::size_t i = m.begin; i < m.end; ++i) {
            const Char& c = chars[i];
            if (!IsSpace(c.codepoint))
                layout.glyphs.push_back({c.codepoint, c.font, c.size, {x, line.baseline}, c.color});
            x += AdvanceAfter(chars, i);
        }
        layout.lines.push_back(line);
        top -= m.height;
    }
    return layout;
}

// With wrapping off the box only shifts the pens, which are thrown away here, so its value does
// not affect the size.
glm::vec2 TextLayout::Measure(std::string_view text, const TextStyle& style) {
    TextStyle unwrapped = style;
    unwrapped.wrap = false;
    return Build(text, unwrapped, Rect{}).size;
}
