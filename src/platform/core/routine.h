// Delayed routines: C++20 coroutines started by a component (Component::StartRoutine). A
// routine runs at once up to its first wait, then the engine resumes it in the routine phase
// of the frame (or after a physics step for NextFixedStep). It stops when its component is
// destroyed or its object deactivated.
//
//   Routine Blink() { while (true) { co_await WaitSeconds(0.5f); Toggle(); } }
//   StartRoutine(Blink());
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace platform {

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, NextFixedStep, Until };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;     // time to resume at (scaled or unscaled clock)
        long long frame = 0;  // frame the wait was asked in
        std::function<bool()> condition;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of scaled game time (stands still while the time scale is 0).
inline detail::WaitAwaiter WaitSeconds(float seconds) {
    return {WaitKind::ScaledSeconds, seconds, {}};
}
/// Waits this many seconds of real (unscaled) time.
inline detail::WaitAwaiter WaitSecondsRealtime(float seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
/// Resumes in the next frame's routine phase.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
/// Resumes after the next physics step.
inline detail::WaitAwaiter NextFixedStep() {
    return {WaitKind::NextFixedStep, 0, {}};
}
/// Resumes in the first routine phase in which `condition` is true (checked once a frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}

}  // namespace platform
