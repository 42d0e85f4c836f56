/*
 * Notes in a routine's promise what it waits for when it suspends, and logs an exception that
 * leaves its body instead of passing it to whoever resumed it.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = Time::frameCount();
    p.condition = std::move(condition);
    // The deadline uses the clock of its kind: 0.5 seconds asked at time 2.0 gives 2.5.
    if (kind == WaitKind::ScaledSeconds)
        p.until = Time::time() + seconds;
    if (kind == WaitKind::RealSeconds)
        p.until = Time::unscaledTime() + seconds;
}
}  // namespace detail

}  // namespace platform
