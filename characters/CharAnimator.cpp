/*
 * Translates the game's animation requests into controller parameters and remembers the last
 * accepted one. The first frame finds the controller, builds its states if needed and registers
 * the models before asking for the opening dance. SetAnimation then compares each request with the
 * current model, which lets callers repeat a request every frame.
 */
#include "characters/CharAnimator.h"

#include "platform/anim/AnimationController.h"
#include "platform/engine/Engine.h"

namespace {
// The character controller's machine: one state per clip, entered from anywhere by its trigger; the
// one-shot reactions fall back to idling when they have played once.
void ConfigureCharacterStates(AnimationController& controller) {
    // An existing Idle state means the controller is already configured, and its triggers and
    // states must not be added twice.
    if (controller.HasState("Idle"))
        return;
    struct Row {
        const char* trigger;
        const char* clip;
    };
    constexpr Row rows[] = {{"Idle", "Idle"},
                            {"RunningWBomb", "RunWithBomb"},
                            {"RunningWOBomb", "RunWithoutBomb"},
                            {"Dance1", "Dance1"},
                            {"Dance2", "Dance2"},
                            {"Dance3", "Dance3"},
                            {"Hit", "Hit"},
                            {"GetHit", "GetHit"},
                            {"Stunned", "Stun"}};
    for (const Row& row : rows) {
        controller.AddTrigger(row.trigger);
        controller.AddState(row.trigger, std::string_view(row.clip));
    }
    for (const Row& row : rows)
        controller.AddAnyStateTransition(row.trigger, {AnimationCondition::If(row.trigger)});
    // The return to Idle happens inside the controller only: currentAnimation stays on Hit or
    // GetHit until another request is accepted. Stunned has no such return and lasts until another
    // trigger fires.
    controller.AddTransition("Hit", "Idle", {}, AnimationController::defaultBlend, 1.0f);
    controller.AddTransition("GetHit", "Idle", {}, AnimationController::defaultBlend, 1.0f);
}
}  // namespace

void CharAnimator::OnFirstFrame() {
    animator = object().Get<AnimationController>();
    if (!animator)
        animator = object().FindInDescendants<AnimationController>();
    if (animator)
        ConfigureCharacterStates(*animator);
    LoadManagers();
    // The order matters: a request for an unregistered animation is dropped, so the dance needs
    // SetUp first, and its trigger needs the states configured above.
    SetUp();
    SetAnimation(Animation::Dance, -1, true, false);
}

void CharAnimator::SetUp() {
    RegisterAnimation(Animation::Idle, AnimationModel("Idle", false, false, false));
    // The number is drawn at registration, so every later Dance request of this character plays
    // the same dance.
    RegisterAnimation(Animation::Dance, AnimationModel("Dance" + std::to_string(engine().random.Range(1, 4)),
                                                       false, false, false));
    RegisterAnimation(Animation::RunWithBomb, AnimationModel("RunningWBomb", false, false, false));
    RegisterAnimation(Animation::Hit, AnimationModel("Hit", false, false, false));
    RegisterAnimation(Animation::GetHit, AnimationModel("GetHit", false, false, false));
    RegisterAnimation(Animation::RunWithoutBomb, AnimationModel("RunningWOBomb", false, false, false));
    RegisterAnimation(Animation::Stun, AnimationModel("Stunned", false, true, false));
}

void CharAnimator::RegisterAnimation(Animation animation, AnimationModel model) {
    // Registering an animation again replaces its model.
    animations.insert_or_assign(animation, std::move(model));
}

// `level` and `active` matter only to state models: a level of -1 sets a bool to `active`, any
// other level is written as an integer. Trigger models ignore both.
void CharAnimator::SetAnimation(Animation animation, int level, bool active, bool interrupt) {
    auto requested = animations.find(animation);
    auto current = animations.find(currentAnimation);
    if (!animator || requested == animations.end())
        return;
    // Refused before anything is touched, so the current animation and its parameters stay as they
    // are.
    if (current != animations.end() && current->second.isNoninterruptable && !interrupt)
        return;

    const AnimationModel& model = requested->second;
    bool currentIsState = current != animations.end() && current->second.isState();
    if (!currentIsState && !model.isState()) {
        // Callers ask for running or idling on every frame; firing the trigger each time would
        // keep re-entering the state from its start.
        if (animation == currentAnimation && !model.shouldResetWhenTriggeredAgain)
            return;
        // A trigger not yet consumed by the controller would otherwise fire later and pull it back
        // to the old animation.
        if (current != animations.end())
            animator->ResetTrigger(current->second.animName());
    }
    currentAnimation = animation;
    if (!model.isState()) {
        animator->SetTrigger(model.animName());
    } else if (level == -1) {
        animator->SetBool(model.animName(), active);
    } else {
        animator->SetInteger(model.animName(), level);
    }
}
