#include "characters/CoinAnimationController.h"

#include "platform/anim/AnimationController.h"
#include "platform/scene/SceneObject.h"
#include "platform/util/Random.h"

void CoinAnimationController::OnFirstFrame() {
    auto* controller = object().Get<AnimationController>();
    if (!controller)
        return;
    if (!controller->HasState("CoinAnimation"))
        controller->AddState("CoinAnimation", std::string_view("CoinSpin"));
    controller->Play("CoinAnimation", -1, Random::Shared().Range(0.0f, 1.0f));
}
