/*
 * Multiplies a graphic's own alpha by that of the enabled CanvasGroups on its object and its
 * ancestors, stopping at the first object with a Canvas, whose groups still count.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"

float Graphic::EffectiveAlpha() const {
    float a = color.a;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (CanvasGroup* group : t->object().GetAll<CanvasGroup>()) {
            if (group->enabled)
                a *= group->alpha;
        }
        if (t->object().Get<Canvas>())
            break;
    }
    return a;
}

UiRect* Graphic::rect() const {
    return object().Get<UiRect>();
}
