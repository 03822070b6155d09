#pragma once

#include <glm/glm.hpp>

#include "platform/input/InputSource.h"
#include "platform/scene/Ref.h"

class Engine;
class SceneObject;

// Plays in the player's place through the pointer alone, as a finger would: it touches the settled main
// menu to start, flees the carrier (or a dropped bomb), chases the nearest reachable rival while it
// carries the bomb, and taps a result button when a match is over, once both buttons have grown in. Steering
// drags from a fresh touch towards the wanted heading, so the floating joystick reads that heading exactly.
class Autopilot : public InputSource {
public:
    explicit Autopilot(Engine& engine) : _engine(engine) {}

    void Pump(Input& input, double time) override;

private:
    // Where the player should run, as a world direction on the ground, or nothing to stand still.
    bool ChooseHeading(const SceneObject& player, float& heading);
    bool PathStart(glm::vec3 from, glm::vec3 to, glm::vec3& towards, float& length) const;
    void Steer(Input& input, float heading);
    void Release(Input& input);
    // Presses the result screen's button; the release comes with the next frame.
    void TapResultButton(Input& input);

    Engine& _engine;
    bool _held = false;
    bool _dragPending = false;  // pressed last frame; the drag follows in this one
    float _heading = 0.0f;
    double _bombDroppedAt = -1.0;
    double _tappedAt = -10.0;
    double _resultSince = -1.0;  // when the settled result screen was first seen; -1 while there is none
    bool _tapping = false;       // a result button is pressed; the release follows next frame
};
