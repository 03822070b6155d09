#pragma once

#include <memory>
#include <string>

#include "platform/ui/Rect.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextStyle.h"

class Font;
class FontLibrary;

// What a label keeps between frames, for canvas and world labels alike: the faces its font fields name,
// read again only when those fields change, and its last layout, made again only when the text, the
// style or the box changed.
class TextCache {
public:
    // Points `style` at the faces for `font` and `boldFont` (empty: the default family; no bold file:
    // the regular face of a named font), reading them from `library` when the fields changed.
    void UseFonts(FontLibrary& library, const std::string& font, const std::string& boldFont,
                  TextStyle& style);
    // `text` laid out with `style` in `box`.
    const TextLayout& Layout(const std::string& text, const TextStyle& style, Rect box);

private:
    std::shared_ptr<const Font> _regular;
    std::shared_ptr<const Font> _bold;
    std::string _loadedFont;  // the fields the faces were read for
    std::string _loadedBoldFont;
    bool _fontsLoaded = false;
    TextLayout _layout;
    std::string _layoutText;
    TextStyle _layoutStyle;
    Rect _layoutBox;
    bool _layoutValid = false;
};
