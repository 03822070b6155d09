#pragma once

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

// Settings for everything under one object of the interface: an alpha that multiplies the alpha of
// every image and label below, and whether the pointer may press buttons or hit anything there.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;    // buttons below can be clicked
    bool blocksRaycasts = true;  // the pointer can hit anything below at all

    static void Describe(FieldTable<CanvasGroup>& t);
};
