#include "platform/time/RoutineRunner.h"

#include <vector>

namespace {
// Summed float deltas drift a few ulps away from the exact total; a wait of 1.5 s over 75 frames of
// 0.02 s must still resume on the 75th frame.
constexpr double waitTolerance = 1e-5;
}  // namespace

RoutineRunner::~RoutineRunner() {
    for (auto& [id, entry] : _routines)
        entry.coroutine.destroy();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    Entry entry{routine.Release(), &owner, 0.0, 0};
    if (!Resume(entry))
        return RoutineHandle{};
    RoutineHandle handle{_nextId++};
    _routines.emplace(handle.id, entry);
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    auto it = _routines.find(handle.id);
    if (it == _routines.end())
        return;
    Handle coroutine = it->second.coroutine;
    _routines.erase(it);
    // A routine that stops itself is still on the stack; it is destroyed once its step returns.
    if (coroutine == _current) {
        _currentStopped = true;
    } else {
        coroutine.destroy();
    }
}

void RoutineRunner::StopAllOf(const Component& owner) {
    std::vector<Handle> doomed;
    for (auto it = _routines.begin(); it != _routines.end();) {
        if (it->second.owner == &owner) {
            doomed.push_back(it->second.coroutine);
            it = _routines.erase(it);
        } else {
            ++it;
        }
    }
    for (Handle coroutine : doomed)
        coroutine.destroy();
}

void RoutineRunner::ResumeDue() {
    if (_routines.empty())
        return;
    // Routines started while this pass runs wait for the next frame.
    std::uint64_t lastId = _routines.rbegin()->first;
    for (auto it = _routines.begin(); it != _routines.end() && it->first <= lastId;) {
        std::uint64_t id = it->first;
        if (!IsDue(it->second)) {
            ++it;
            continue;
        }
        Entry entry = it->second;
        bool waiting;
        try {
            waiting = Resume(entry);
        } catch (...) {
            _routines.erase(id);
            throw;
        }
        // The step may have stopped or started routines, this one included: look it up again.
        auto self = _routines.find(id);
        if (self != _routines.end()) {
            if (waiting) {
                self->second = entry;
            } else {
                _routines.erase(self);
            }
        }
        it = _routines.upper_bound(id);
    }
}

bool RoutineRunner::IsDue(const Entry& entry) const {
    // Every wait lasts at least until the next frame, a wait of no time included.
    if (_clock.frameCount <= entry.waitFrame)
        return false;
    const auto& promise = entry.coroutine.promise();
    switch (promise.waitKind) {
        case Routine::WaitKind::Scaled:
            return _clock.time - entry.waitStart + waitTolerance >= promise.waitSeconds;
        case Routine::WaitKind::Real:
            return _clock.realTime - entry.waitStart + waitTolerance >= promise.waitSeconds;
        case Routine::WaitKind::Frame:
        case Routine::WaitKind::None:
            return true;
    }
    return true;
}

bool RoutineRunner::Resume(Entry& entry) {
    auto& promise = entry.coroutine.promise();
    promise.waitKind = Routine::WaitKind::None;
    Handle outer = std::exchange(_current, entry.coroutine);
    bool outerStopped = std::exchange(_currentStopped, false);
    entry.coroutine.resume();
    bool stopped = std::exchange(_currentStopped, outerStopped);
    _current = outer;
    if (stopped) {
        entry.coroutine.destroy();
        return false;
    }
    if (promise.failure) {
        std::exception_ptr failure = promise.failure;
        entry.coroutine.destroy();
        std::rethrow_exception(failure);
    }
    if (entry.coroutine.done()) {
        entry.coroutine.destroy();
        return false;
    }
    entry.waitStart = promise.waitKind == Routine::WaitKind::Real ? _clock.realTime : _clock.time;
    entry.waitFrame = _clock.frameCount;
    return true;
}
