#pragma once

#include <memory>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/FontStyle.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextCache.h"
#include "platform/ui/TextLayout.h"
#include "platform/util/Color.h"

// A label in the world, such as a name over a character: text at its object's position, turned to face
// the camera (or lying in the object's x-y plane), `size` world units to the em at scale 1, aligned
// around the object's position, with the same rich-text tags as interface labels. Drawn after the
// solid scene, hidden by whatever stands in front of it, not fogged, so it stays legible.
class WorldText : public Component {
public:
    std::string text;
    Color color = Color::White();
    float size = 0.5f;
    FontStyle fontStyle = FontStyle::Bold;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool faceCamera = true;
    bool richText = true;
    std::string font;  // a TrueType file; empty: the default family

    static void Describe(FieldTable<WorldText>& t);
    // Reads the font, so a missing font file is reported when the label is made.
    void OnCreate() override;

    // The text laid out around the origin in em units of `size`.
    const TextLayout& layout();

private:
    TextCache _cache;
};
