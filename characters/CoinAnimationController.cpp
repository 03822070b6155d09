/*
 * Adds the "CoinSpin" clip as a state where the object's controller lacks it, then plays it from a
 * random point between 0 and 1.
 */
#include "characters/CoinAnimationController.h"

#include "platform/anim/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

void CoinAnimationController::OnFirstFrame() {
    auto* controller = object().Get<AnimationController>();
    if (!controller)
        return;
    if (!controller->HasState("CoinAnimation"))
        controller->AddState("CoinAnimation", std::string_view("CoinSpin"));
    controller->Play("CoinAnimation", -1, engine().random.Range(0.0f, 1.0f));
}
