/*
 * Fits a canvas to the display. OnCreate enlists it with the interface, makes sure it has a UiRect
 * and places it; Refresh then repeats the placement from the current display size, using the
 * factor from scale().
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "math/SimMath.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

void Canvas::Describe(FieldTable<Canvas>& t) {
    t.Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::OnCreate() {
    engine().ui.Enlist(*this);
    UiRect* rect = object().Get<UiRect>();
    if (!rect)
        rect = &object().Add<UiRect>();
    rect->_canvas = this;
    Refresh();
}

float Canvas::scale() const {
    // A reference side of zero or less cannot be divided by, so the fixed factor is used; a
    // non-positive factor counts as 1 because size() divides by the result.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    const Display& display = engine().display;
    float logWidth = SimMath::Log2(static_cast<float>(display.width()) / referenceResolution.x);
    float logHeight = SimMath::Log2(static_cast<float>(display.height()) / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: twice the reference width and half its
    // height, matched at 0.5, give 2^0 = 1.
    return SimMath::Exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
    Rect pixels = pixelRect();
    return pixels.size() / scale();
}

Rect Canvas::pixelRect() const {
    const Display& display = engine().display;
    return {0.0f, 0.0f, static_cast<float>(display.width()), static_cast<float>(display.height())};
}

void Canvas::Refresh() {
    Rect pixels = pixelRect();
    float s = scale();
    transform().SetPosition({pixels.center(), 0.0f});
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().SetLocalScale(glm::vec3(s));
}
