#include "characters/CoinAnimationController.h"

#include "platform/anim/AnimationController.h"
#include "platform/scene/SceneObject.h"
#include "platform/util/Random.h"

void CoinAnimationController::OnFirstFrame() {
    if (auto* controller = object().Get<AnimationController>())
        controller->Play("CoinAnimation", -1, Random::Shared().Range(0.0f, 1.0f));
}
