/*
 * Splits the player's control between two callbacks: each frame reads the pointer into a heading
 * and a touching flag, and each physics step during a match turns those into a rotation and a
 * velocity. The heading outlives the touch, so a released character stops but keeps facing the
 * same way. Speed builds up while the bomb is carried and falls back only through ResetSpeed.
 */
#include "characters/CharMovement.h"

#include <algorithm>
#include <cmath>

#include "characters/CharAnimator.h"
#include "characters/CharCollecter.h"
#include "math/SimMath.h"
#include "math/SimRotation.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEffect.h"
#include "services/AnimationManager.h"
#include "services/MatchDisplay.h"
#include "services/MatchRules.h"
#include "services/MathUtil.h"
#include "services/TransformExtensions.h"

void CharMovement::OnFirstFrame() {
    LoadManagers();
    rigidbody = object().Get<RigidBody>();
    FindCharacterParts();
    collecter = object().Get<CharCollecter>();
    if (!collecter)
        collecter = object().FindInDescendants<CharCollecter>();
    activeMoveSpeed = moveSpeed;
}

void CharMovement::OnFrame() {
    isTouching = ProcessTouch();
    if (hasBomb)
        activeMoveSpeed += engine().clock.deltaTime * 0.2f;
}

bool CharMovement::ProcessTouch() {
    const Pointer& pointer = engine().input.pointer();
    if (pointer.wentDown)
        touchStartPosition = touchPosition = pointer.position;
    // The keyboard's and the gamepad's press starts the match as a touch does.
    if ((pointer.wentDown || engine().input.ConfirmPressed()) && gameplayManager && uiManager &&
        gameplayManager->state() == SceneState::MainMenu && uiManager->MainMenuSettled())
        gameplayManager->StartGame();
    if (!pointer.held)
        return false;
    touchPosition = pointer.position;

    // The drag is measured in units of 30% of the screen width, so steering feels alike at
    // different resolutions: on a 1000 pixel wide display one unit is 300 pixels.
    float a = touchWidthPercent * static_cast<float>(engine().display.width()) / 100.0f;
    float dx = (touchPosition.x - touchStartPosition.x) / a;
    float dy = (touchPosition.y - touchStartPosition.y) / a;
    float cx = std::clamp(dx, -1.0f, 1.0f);
    float cy = std::clamp(dy, -1.0f, 1.0f);
    // Passing x before y gives a compass angle, 0 for straight up and 90 for right; adding 360
    // before the remainder turns -90 into 270.
    float h = std::fmod(360.0f + SimMath::Atan2(cx, cy) * 57.29578f, 360.0f);
    // The stick's centre trails the finger so that a reversal needs little travel. With a unit of
    // 300, a 200 pixel drag to the right exceeds 150 and moves the centre to 50 pixels behind the
    // finger.
    if (glm::distance(touchStartPosition, touchPosition) > a / 2.0f)
        touchStartPosition = touchPosition - glm::vec2(cx * a * 0.25f, cy * a * 0.25f);
    if (dx != 0.0f && dy != 0.0f)
        rotation = h;
    return true;
}

void CharMovement::OnPhysicsStep() {
    if (!gameplayManager || gameplayManager->state() != SceneState::InGame)
        return;
    if (!isDead && canMove)
        Move();
    if (transform().position().y < -10.0f)
        gameplayManager->Die();
}

void CharMovement::Move() {
    transform().SetRotation(SimMath::AngleAxis(glm::radians(rotation), glm::vec3(0, 1, 0)));
    glm::vec3 v = rigidbody ? rigidbody->velocity() : glm::vec3(0.0f);
    glm::vec3 next(0.0f);
    if (isTouching) {
        glm::vec2 heading = MathUtil::AngularPos(rotation);
        next.x = activeMoveSpeed * heading.y;
        next.z = activeMoveSpeed * heading.x;
        if (animator && !(collecter && collecter->isHitCooldown))
            animator->SetAnimation(hasBomb ? Animation::RunWithBomb : Animation::RunWithoutBomb, -1, true,
                                   false);
    } else if (animator) {
        animator->SetAnimation(Animation::Idle, -1, true, false);
    }
    // Gravity is taken off once per physics step, not scaled by time: a fall from rest has speed
    // -0.5 after one step and -5 after ten. On a platform the vertical speed is zeroed.
    next.y = IsFalling() ? v.y - gravity : 0.0f;
    if (rigidbody)
        rigidbody->SetVelocity(next);
}

bool CharMovement::IsFalling() {
    // Looks through all the hits because the nearest may be something other than a platform;
    // standing on an object without that tag still counts as falling.
    for (const RayHit& hit : engine().physics.RayHits(transform().position(), glm::vec3(0, -1, 0), 0.1f)) {
        if (hit.collider->object().tag == "Platform")
            return false;
    }
    return true;
}
