#pragma once

#include <map>

#include "characters/Animation.h"
#include "characters/AnimationModel.h"
#include "services/DuoBehavior.h"

class AnimationController;

// Lets the game request one of the named character animations without knowing the controller's
// parameters, and settles which request may replace which.
class CharAnimator : public DuoBehavior {
public:
    Ref<AnimationController> animator;

    void OnFirstFrame() override;
    // Registers the seven animations; the dance is one of three, drawn once per character.
    void SetUp();
    void RegisterAnimation(Animation animation, AnimationModel model);
    // Requests an animation; refused while a non-interruptible one is current unless `interrupt`.
    void SetAnimation(Animation animation, int level, bool active, bool interrupt);

    Animation current() const { return currentAnimation; }

private:
    Animation currentAnimation = Animation::Idle;
    std::map<Animation, AnimationModel> animations;
};
