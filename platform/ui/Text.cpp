/*
 * Gathers a label's fields into a fresh TextStyle on each request, so changed fields need no
 * notice. The layout comes from the label's cache, given the text, that style and the element's
 * rectangle, while the preferred sizes are measured directly.
 */
#include "platform/ui/Text.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiRect.h"

void Text::Describe(FieldTable<Text>& t) {
    DescribeGraphic(t);
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("font", &Text::font)
        .Field("boldFont", &Text::boldFont)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
}

void Text::OnCreate() {
    style();
}

TextStyle Text::style() {
    TextStyle s;
    _cache.UseFonts(engine().fonts, font, boldFont, s);
    s.fontSize = fontSize;
    s.bold = fontStyle == FontStyle::Bold;
    // The alpha is fixed at 1, so fading the label leaves its style unchanged.
    s.color = Color{color.r, color.g, color.b, 1.0f};
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.wrap = wrap;
    s.richText = richText;
    return s;
}

const TextLayout& Text::layout() {
    TextStyle current = style();
    UiRect* r = rect();
    // A label without a UiRect is laid out in a box of zero size.
    Rect box = r ? r->rect() : Rect{};
    return _cache.Layout(text, current, box);
}

float Text::preferredWidth() {
    // Measured from text and style alone, so the element's current rectangle has no say.
    return TextLayout::Measure(text, style()).x;
}

float Text::preferredHeight() {
    return TextLayout::Measure(text, style()).y;
}
