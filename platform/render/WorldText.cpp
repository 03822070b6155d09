/*
 * Builds a text style from the label's fields on each call of layout() and passes it with the text
 * to the cache, so changed fields are taken up at the next call.
 */
#include "platform/render/WorldText.h"

#include "platform/engine/Engine.h"

void WorldText::Describe(FieldTable<WorldText>& t) {
    t.Field("text", &WorldText::text)
        .Field("color", &WorldText::color)
        .Field("size", &WorldText::size)
        .Field("fontStyle", &WorldText::fontStyle)
        .Field("alignment", &WorldText::alignment)
        .Field("faceCamera", &WorldText::faceCamera)
        .Field("richText", &WorldText::richText)
        .Field("font", &WorldText::font);
}

void WorldText::OnCreate() {
    layout();
}

const TextLayout& WorldText::layout() {
    TextStyle style;
    _cache.UseFonts(engine().fonts, font, "", style);
    style.fontSize = size;
    style.bold = fontStyle == FontStyle::Bold;
    // Alpha is fixed at 1, so fading the label does not alter the style given to the cache.
    style.color = Color{color.r, color.g, color.b, 1.0f};
    style.alignment = alignment;
    style.wrap = false;
    style.richText = richText;
    // The empty rectangle makes the origin the point of alignment; with wrapping off, its zero
    // width breaks no lines.
    return _cache.Layout(text, style, Rect{});
}
