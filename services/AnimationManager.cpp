/*
 * Runs delayed actions as routines. CallAfter starts _CallAfter, which waits, invokes the action
 * and drops its tag from the table; StopCall stops the routine whose handle is found under a tag.
 * Calls without a tag get no entry, so StopCall cannot reach them.
 */
#include "services/AnimationManager.h"
#include "services/MatchContext.h"

void AnimationManager::OnCreate() {
    MatchContext::Of(engine()).registry.animManager = this;
}

void AnimationManager::OnFirstFrame() {
    LoadManagers();
}

void AnimationManager::CallAfter(std::function<void()> callThis, float delayTime, std::optional<int> tag) {
    RoutineHandle handle = StartRoutine(_CallAfter(std::move(callThis), delayTime, tag));
    if (!tag)
        return;
    // A replaced call is not stopped: it still runs when due.
    activeCoroutines[tag] = handle;
}

void AnimationManager::StopCall(int tag) {
    auto entry = activeCoroutines.find(tag);
    if (entry == activeCoroutines.end())
        return;
    if (!entry->second)
        return;
    StopRoutine(entry->second);
    activeCoroutines.erase(entry);
}

// The parameters are taken by value because the coroutine keeps its own copies while it waits;
// references could dangle once CallAfter has returned.
Routine AnimationManager::_CallAfter(std::function<void()> callThis, float delayTime,
                                     std::optional<int> tag) {
    if (delayTime > 0.0f)
        co_await WaitSeconds{delayTime};
    if (callThis)
        callThis();
    if (tag)
        activeCoroutines.erase(tag);
    co_await NextFrame{};
}
