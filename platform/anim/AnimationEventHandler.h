#pragma once

#include "platform/anim/AnimationEvent.h"

// What a component implements, beside deriving from Component, to hear the animation events of the
// AnimationController on its own object. Events arrive during the controller's per-frame step, in the
// order playback passed them.
class AnimationEventHandler {
public:
    virtual ~AnimationEventHandler() = default;
    // One event of the clip being played.
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};
