#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/Color.h"

// A label's text split into runs of one look. Markup: <size=N>…</size> (N in the label's units),
// <color=#RRGGBB[AA]>…</color> (or a plain colour name), <b>…</b> and <i>…</i> (drawn upright). Tags
// nest; a closing tag ends the innermost open tag of its kind; a tag left open runs to the end. Anything
// that is not a well-formed tag, a closing tag with nothing open included, is shown as it is written.
struct RichText {
    struct Run {
        std::u32string text;
        std::optional<float> size;  // none: the label's own size
        std::optional<Color> color;
        bool bold = false;
    };

    std::vector<Run> runs;

    // Splits UTF-8 text into runs; with `markup` false the whole text is one plain run. Malformed UTF-8
    // bytes read as U+FFFD.
    static RichText Parse(std::string_view utf8, bool markup);
    // The text without its markup.
    std::u32string PlainText() const;
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
