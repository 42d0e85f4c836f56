/*
 * Reads and sets the clock in the current engine's state, so changing the current engine changes
 * the clock too. Scaled delta and time answer with the physics step's values while inFixedStep is
 * set, and with the frame's otherwise; the unscaled readings ignore that flag. Nothing here
 * advances the time or the frame count.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace platform {

namespace detail {
TimeState& Clock() {
    return Engine::Current().state().clock;
}
}  // namespace detail

using detail::Clock;

float Time::deltaTime() {
    return Clock().inFixedStep ? Clock().fixedDelta : Clock().delta;
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDelta;
}
double Time::time() {
    return Clock().inFixedStep ? Clock().fixedTime : Clock().time;
}
double Time::unscaledTime() {
    return Clock().unscaledTime;
}
float Time::timeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float s) {
    // NaN fails the comparison and so becomes 0 as well.
    Clock().timeScale = s > 0 ? s : 0;
}
float Time::fixedDeltaTime() {
    return Clock().fixedDelta;
}
void Time::SetFixedDeltaTime(float s) {
    // Zero, negative and NaN lengths are ignored and the old one stays.
    if (s > 0)
        Clock().fixedDelta = s;
}
float Time::maximumDeltaTime() {
    return Clock().maximumDelta;
}
void Time::SetMaximumDeltaTime(float s) {
    if (s > 0)
        Clock().maximumDelta = s;
}
int64_t Time::frameCount() {
    return Clock().frameCount;
}
int Time::targetFrameRate() {
    return Clock().targetFrameRate;
}
int Time::virtualFrameRate() {
    return Clock().targetFrameRate > 0 ? Clock().targetFrameRate : 60;
}
void Time::SetTargetFrameRate(int fps) {
    Clock().targetFrameRate = fps;
}
bool Time::inFixedStep() {
    return Clock().inFixedStep;
}
}  // namespace platform
