#include "platform/render/WorldText.h"

#include "platform/ui/FontLibrary.h"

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
    if (!_fontLoaded || _loadedFont != font) {
        FontLibrary& library = FontLibrary::Shared();
        _font = font.empty() ? library.Regular() : library.Get(font);
        _bold = font.empty() ? library.Bold() : _font;
        _loadedFont = font;
        _fontLoaded = true;
        _layoutValid = false;
    }
    TextStyle style;
    style.regular = _font.get();
    style.boldFont = _bold.get();
    style.fontSize = size;
    style.bold = fontStyle == FontStyle::Bold;
    style.color = Color{color.r, color.g, color.b, 1.0f};
    style.alignment = alignment;
    style.wrap = false;
    style.richText = richText;
    bool same = _layoutValid && _layoutText == text && _layoutStyle.fontSize == style.fontSize &&
                _layoutStyle.bold == style.bold && _layoutStyle.color == style.color &&
                _layoutStyle.alignment == style.alignment && _layoutStyle.richText == style.richText &&
                _layoutStyle.regular == style.regular;
    if (!same) {
        _layout = TextLayout::Build(text, style, Rect{});
        _layoutText = text;
        _layoutStyle = style;
        _layoutValid = true;
    }
    return _layout;
}
