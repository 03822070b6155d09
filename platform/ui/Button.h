#pragma once

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiEvent.h"
#include "platform/util/Color.h"

class Graphic;

// A pressable element: a press that starts and ends on the button (its own rectangle, or any graphic
// under it that catches the pointer) is a click and calls the click listeners, unless the button or a
// CanvasGroup above it is not interactable. While pressed, and while not interactable, its target
// graphic is drawn with a darker tint.
class Button : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the first graphic on the button's object, if any
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    UiEvent onClick;

    static void Describe(FieldTable<Button>& t);
    void OnCreate() override;

    // Whether a click would be accepted now: the button's own flag and every CanvasGroup above it.
    bool IsInteractable() const;
    // Calls the click listeners, as a click does; code may call it even when the button is not
    // interactable.
    void Click() { onClick.Invoke(); }

    // Called by the interface's pointer handling as a press begins and ends on this button.
    void SetPressed(bool pressed);
    bool pressed() const { return _pressed; }
    // Refreshes the target graphic's tint from the button's state.
    void UpdateTint();

private:
    bool _pressed = false;
};
