#pragma once

#include <string>

// How one animation drives the controller: which parameter, whether it is a state or a trigger, and
// which requests may replace it.
class AnimationModel {
public:
    AnimationModel(std::string name, bool state, bool noninterruptable, bool resetWhenTriggeredAgain)
        : isNoninterruptable(noninterruptable),
          shouldResetWhenTriggeredAgain(resetWhenTriggeredAgain),
          _animName(std::move(name)),
          _isState(state) {}

    const std::string& animName() const { return _animName; }
    bool isState() const { return _isState; }

    bool isNoninterruptable;
    bool shouldResetWhenTriggeredAgain;

private:
    std::string _animName;
    bool _isState;
};
