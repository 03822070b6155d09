#pragma once

#include "platform/anim/AnimationEventHandler.h"
#include "services/DuoBehavior.h"

class CharCollecter;

// Receives the foot-touch events of the running animations: footprints for everyone, step sounds for
// the player.
class AnimationEventController : public DuoBehavior, public AnimationEventHandler {
public:
    Ref<SceneObject> leftF;
    Ref<SceneObject> rightF;

    static void Describe(FieldTable<AnimationEventController>& t) {
        t.Field("leftF", &AnimationEventController::leftF).Field("rightF", &AnimationEventController::rightF);
    }

    void OnFirstFrame() override;
    void OnAnimationEvent(const AnimationEvent& event) override;
    // A foot touched the ground: 1 is the left foot, any other value the right.
    void FeetTouch(int lOrR);

private:
    Ref<CharCollecter> ownerOfThis;
};
