#include "platform/ui/Text.h"

#include "platform/ui/FontLibrary.h"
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
    LoadFonts();
}

void Text::LoadFonts() {
    if (_fontsLoaded && _loadedFont == font && _loadedBoldFont == boldFont)
        return;
    FontLibrary& library = FontLibrary::Shared();
    if (font.empty()) {
        _regular = library.Regular();
        _bold = boldFont.empty() ? library.Bold() : library.Get(boldFont);
    } else {
        _regular = library.Get(font);
        _bold = boldFont.empty() ? _regular : library.Get(boldFont);
    }
    _loadedFont = font;
    _loadedBoldFont = boldFont;
    _fontsLoaded = true;
    _layoutValid = false;
}

TextStyle Text::style() {
    LoadFonts();
    TextStyle s;
    s.regular = _regular.get();
    s.boldFont = _bold.get();
    s.fontSize = fontSize;
    s.bold = fontStyle == FontStyle::Bold;
    s.color = Color{color.r, color.g, color.b, 1.0f};
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.wrap = wrap;
    s.richText = richText;
    return s;
}

namespace {
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.regular == b.regular && a.boldFont == b.boldFont && a.fontSize == b.fontSize &&
           a.bold == b.bold && a.color == b.color && a.alignment == b.alignment &&
           a.lineSpacing == b.lineSpacing && a.wrap == b.wrap && a.richText == b.richText;
}
}  // namespace

const TextLayout& Text::layout() {
    TextStyle current = style();
    UiRect* r = rect();
    Rect box = r ? r->rect() : Rect{};
    if (_layoutValid && _layoutText == text && _layoutBox == box && SameStyle(_layoutStyle, current))
        return _layout;
    _layout = TextLayout::Build(text, current, box);
    _layoutText = text;
    _layoutStyle = current;
    _layoutBox = box;
    _layoutValid = true;
    return _layout;
}

float Text::preferredWidth() {
    return TextLayout::Measure(text, style()).x;
}

float Text::preferredHeight() {
    return TextLayout::Measure(text, style()).y;
}
