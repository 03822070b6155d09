#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

// Waits a routine can co_await.
struct WaitSeconds {
    float seconds;  // scaled game time
};
struct WaitRealSeconds {
    float seconds;  // unscaled time
};
struct NextFrame {};

// A routine: a coroutine that the engine resumes once its wait has passed. Write it as a function
// returning Routine that co_awaits WaitSeconds, WaitRealSeconds or NextFrame; start it with
// Component::StartRoutine.
class Routine {
public:
    enum class WaitKind { None, Scaled, Real, Frame };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        float waitSeconds = 0.0f;
        std::exception_ptr failure;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w) { return Wait(WaitKind::Scaled, w.seconds); }
        std::suspend_always await_transform(WaitRealSeconds w) { return Wait(WaitKind::Real, w.seconds); }
        std::suspend_always await_transform(NextFrame) { return Wait(WaitKind::Frame, 0.0f); }

    private:
        std::suspend_always Wait(WaitKind kind, float seconds) {
            waitKind = kind;
            waitSeconds = seconds;
            return {};
        }
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Hands the coroutine over to whoever runs it.
    std::coroutine_handle<promise_type> Release() { return std::exchange(_handle, nullptr); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    void Reset() {
        if (_handle)
            _handle.destroy();
        _handle = nullptr;
    }
    std::coroutine_handle<promise_type> _handle;
};

// Names a started routine so it can be stopped; zero names none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};
