#pragma once

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/util/Color.h"

class UiRect;

// Something drawn on a canvas in its element's rectangle (an image or a label): its colour with alpha,
// and whether the pointer hits it. What is drawn has the colour's alpha times the alpha of every
// CanvasGroup above it.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;    // the pointer stops here (and presses a button here or above)
    Color tint = Color::White();  // multiplies the colour when drawn; buttons use it to show presses

    float alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // The alpha as drawn: the colour's alpha times every CanvasGroup's alpha up to the canvas.
    float EffectiveAlpha() const;
    // The element's rectangle, or null when the object has none.
    UiRect* rect() const;

protected:
    template <class T>
    static void DescribeGraphic(FieldTable<T>& t) {
        t.template Field<Color>("color", &T::color).template Field<bool>("raycastTarget", &T::raycastTarget);
    }
};
