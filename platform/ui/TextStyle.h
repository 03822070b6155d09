#pragma once

#include "platform/ui/TextAnchor.h"
#include "platform/util/Color.h"

class Font;

// Everything about a label's look that layout needs besides the text and its box.
struct TextStyle {
    const Font* regular = nullptr;
    const Font* boldFont = nullptr;  // used by bold text and <b> runs; the regular font when null
    float fontSize = 24.0f;          // em size in the label's units
    bool bold = false;
    Color color = Color::White();  // of runs without a colour tag
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // multiplies the font's own line height
    bool wrap = true;          // break lines that would leave the box
    bool richText = true;      // read markup tags
};
