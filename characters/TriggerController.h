#pragma once

#include <glm/glm.hpp>

#include "platform/util/Color.h"
#include "services/DuoBehavior.h"

// A trigger plate: a character stepping on it presses it and moves a linked object away for 3 s,
// rebuilding the navigation surface when the object has arrived and again when it is back.
class TriggerController : public DuoBehavior {
public:
    Ref<SceneObject> myTrigger;    // the plate
    Ref<SceneObject> myTriggered;  // the object that moves
    glm::vec3 destination{0.0f};   // in the object's parent space; a 0 component keeps the current value

    static void Describe(FieldTable<TriggerController>& t) {
        t.Field("myTrigger", &TriggerController::myTrigger)
            .Field("myTriggered", &TriggerController::myTriggered)
            .Field("destination", &TriggerController::destination);
    }

    void OnFirstFrame() override;
    void OnTriggerBegin(Collider& other) override;

    static constexpr float triggerCooldown = 3.0f;
    static constexpr float animDur = 0.3f;

private:
    void Return();

    glm::vec3 restartPos{0.0f};
    Color restartColor;
    bool isTriggered = false;
};
