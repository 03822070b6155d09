/*
 * Lists the group's alpha and its two pointer flags by name as fields.
 */
#include "platform/ui/CanvasGroup.h"

void CanvasGroup::Describe(FieldTable<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
