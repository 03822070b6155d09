#pragma once

#include <functional>
#include <map>
#include <optional>

#include "services/DuoBehavior.h"

// The game's one timer service: runs an action once after a delay of scaled game time. A call with a
// tag can be cancelled with StopCall; the table keeps only the latest call under each tag.
class AnimationManager : public DuoBehavior {
public:
    std::map<std::optional<int>, RoutineHandle> activeCoroutines;

    // Runs `callThis` after `delayTime` seconds; at once, inside this call, when the delay is 0 or less.
    void CallAfter(std::function<void()> callThis, float delayTime, std::optional<int> tag = std::nullopt);
    // Cancels the pending call last registered under `tag`, if any.
    void StopCall(int tag);

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Routine _CallAfter(std::function<void()> callThis, float delayTime, std::optional<int> tag);
};
