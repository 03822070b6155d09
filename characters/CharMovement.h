#pragma once

#include <glm/glm.hpp>

#include "characters/CharacterCore.h"

class RigidBody;
class CharCollecter;

// Steers the player with a floating joystick: a drag anywhere on the screen sets a compass heading,
// and the character runs along it while the finger is down. Also starts the match on the first touch,
// keeps the character on the platforms, eliminates a fall below the arena and carries the bomb status.
class CharMovement : public CharacterCore {
public:
    float rotation = 0.0f;  // heading in degrees: 0 faces +z, 90 faces +x
    bool isTouching = false;
    bool canMove = true;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // Reads the pointer, may start the match, and says whether a finger is down.
    bool ProcessTouch();
    // One movement step.
    void Move();
    // Whether no platform lies within 0.1 units below the character.
    bool IsFalling();
    void ResetSpeed() override { activeMoveSpeed = moveSpeed; }
    float speed() const { return activeMoveSpeed; }

    static constexpr float touchWidthPercent = 30.0f;
    static constexpr float moveSpeed = 3.6f;
    static constexpr float gravity = 0.5f;

private:
    void Hold(bool held) override { canMove = !held; }

    glm::vec2 touchStartPosition{-1.0f, -1.0f};
    glm::vec2 touchPosition{-1.0f, -1.0f};
    float activeMoveSpeed = moveSpeed;
    Ref<RigidBody> rigidbody;
    Ref<CharCollecter> collecter;
};
