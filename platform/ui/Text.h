#pragma once

#include <memory>
#include <string>

#include "platform/ui/FontStyle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextCache.h"
#include "platform/ui/TextLayout.h"

// A label drawn in its element's rectangle: text in a font size of canvas units, aligned in the
// rectangle, wrapped at its width, with rich-text tags (<size=N>, <color=…>, <b>) unless switched
// off. The colour's alpha (and every CanvasGroup's above) applies to all of it, tagged colours
// included. Labels do not catch the pointer unless asked to.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 24.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;
    std::string font;      // a TrueType file; empty: the default family
    std::string boldFont;  // the bold face of `font`; empty: `font` itself
    // A rim drawn round every glyph, so light text stays legible on a light scene; none while the
    // width is 0 or the colour is transparent. Its alpha follows the label's.
    Color outlineColor = Color::Clear();
    float outlineWidth = 0.0f;  // canvas units

    static void Describe(FieldTable<Text>& t);
    // Reads the fonts, so a missing font file is reported when the label is made.
    void OnCreate() override;

    // The text laid out in the element's rectangle as it is now.
    const TextLayout& layout();
    // The size the text takes unwrapped, in canvas units.
    float preferredWidth();
    float preferredHeight();
    // Layout settings for the current fields and fonts.
    TextStyle style();

private:
    TextCache _cache;
};
