#pragma once

#include <coroutine>
#include <map>

#include "platform/time/Clock.h"
#include "platform/time/Routine.h"

class Component;

// Resumes routines as their waits fall due. A wait resumes in the first frame in which that much time
// has passed since it began; routines that fall due in the same frame resume in the order they started.
class RoutineRunner {
public:
    explicit RoutineRunner(const Clock& clock) : _clock(clock) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the first step now, inside the call, and keeps the routine if it waits.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    // Resumes every routine whose wait has passed.
    void ResumeDue();
    bool IsRunning(RoutineHandle handle) const { return _routines.contains(handle.id); }
    std::size_t count() const { return _routines.size(); }

private:
    using Handle = std::coroutine_handle<Routine::promise_type>;
    struct Entry {
        Handle coroutine;
        const Component* owner;
        double waitStart;
        std::int64_t waitFrame;
    };

    // Resumes one step; returns false when the routine has finished.
    bool Resume(Entry& entry);
    bool IsDue(const Entry& entry) const;

    const Clock& _clock;
    std::map<std::uint64_t, Entry> _routines;  // ordered by start
    std::uint64_t _nextId = 1;
    Handle _current;               // the routine whose step is running, if any
    bool _currentStopped = false;  // it asked to be stopped during that step
};
