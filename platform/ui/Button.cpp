/*
 * Decides whether a button accepts clicks and tints its target graphic to match. SetPressed
 * refreshes the tint itself, but a change to an interactable flag, here or on a group, shows only
 * after the next UpdateTint.
 */
#include "platform/ui/Button.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

void Button::Describe(FieldTable<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("pressedTint", &Button::pressedTint)
        .Field("disabledTint", &Button::disabledTint);
}

void Button::OnCreate() {
    if (!targetGraphic)
        targetGraphic = object().Get<Graphic>();
}

bool Button::IsInteractable() const {
    if (!interactable)
        return false;
    // Starts at the button's own object and stops after the first one with a Canvas, whose groups
    // still count. Disabled groups are ignored.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (CanvasGroup* group : t->object().GetAll<CanvasGroup>()) {
            if (group->enabled && !group->interactable)
                return false;
        }
        if (t->object().Get<Canvas>())
            break;
    }
    return true;
}

void Button::SetPressed(bool pressed) {
    _pressed = pressed;
    UpdateTint();
}

void Button::UpdateTint() {
    Graphic* graphic = targetGraphic.get();
    if (!graphic)
        return;
    // Tested first, so a held button that stops being interactable gets the disabled tint.
    if (!IsInteractable())
        graphic->tint = disabledTint;
    else if (_pressed)
        graphic->tint = pressedTint;
    else
        graphic->tint = Color::White();
}
