/*
 * Keeps two things from frame to frame: the faces chosen for a pair of font names and the last
 * finished layout. UseFonts has to run before Layout, because it writes the face pointers into the
 * style that Layout compares and builds with.
 */
#include "platform/ui/TextCache.h"

#include "platform/ui/FontLibrary.h"

namespace {
// Covers every field of TextStyle; one left out could change without the layout being made again.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.regular == b.regular && a.boldFont == b.boldFont && a.fontSize == b.fontSize &&
           a.bold == b.bold && a.color == b.color && a.alignment == b.alignment &&
           a.lineSpacing == b.lineSpacing && a.wrap == b.wrap && a.richText == b.richText;
}
}  // namespace

void TextCache::UseFonts(FontLibrary& library, const std::string& font, const std::string& boldFont,
                         TextStyle& style) {
    if (!_fontsLoaded || _loadedFont != font || _loadedBoldFont != boldFont) {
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
        // The old glyphs hold raw pointers to the previous faces, so that layout must not be
        // handed out again.
        _layoutValid = false;
    }
    style.regular = _regular.get();
    style.boldFont = _bold.get();
}

const TextLayout& TextCache::Layout(const std::string& text, const TextStyle& style, Rect box) {
    if (_layoutValid && _layoutText == text && _layoutBox == box && SameStyle(_layoutStyle, style))
        return _layout;
    _layout = TextLayout::Build(text, style, box);
    _layoutText = text;
    _layoutStyle = style;
    _layoutBox = box;
    _layoutValid = true;
    return _layout;
}
