#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

// Turns its object slowly about the vertical while a look is shown off, from a start with the front to the
// viewer behind it; ending puts the object back as it stood. It goes on a figure's turntable, below the
// body that plays, so only the picture ever sees it turn.
class ShowOffTurn : public Component {
public:
    float degreesPerSecond = 40.0f;

    // Starts the turn from the front; the object's standing is kept from the first Begin after an End.
    void Begin();
    // Stops the turn and puts the object back as it stood; changes nothing while it is not turning.
    void End();
    bool turning() const { return _turning; }

    void OnFrame() override;

private:
    void Show();

    bool _turning = false;
    float _degrees = 0.0f;
    glm::quat _standing{1.0f, 0.0f, 0.0f, 0.0f};
};
