// Frame time as the game reads it: scaled and unscaled delta and elapsed time, time scale,
// the fixed physics step and the frame count. The engine advances it; headless runs drive it
// from a virtual clock, so a run is the same for the same seed and input. The clock is the
// current engine's: a new engine starts at frame 0.
#pragma once

#include <cstdint>

namespace platform {

class Time {
  public:
    /// Scaled seconds of this frame; inside a physics step, the fixed step length.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since start (at the start of this frame, or of this physics step).
    static double time();
    static double unscaledTime();
    static float timeScale();
    /// 1 is normal speed, 0 stops scaled time (frame hooks still run). Negative values are
    /// taken as 0.
    static void SetTimeScale(float scale);
    /// Length of a physics step in scaled seconds (0.02).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// At most this much scaled time is fed to physics steps in one frame (caps the steps).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static int64_t frameCount();
    /// Frames per second the loop aims at; -1 means the platform default (60 headless).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// The rate the virtual clock ticks at: the target frame rate, or 60 when unset.
    static int virtualFrameRate();
    /// True while the engine runs physics-step hooks.
    static bool inFixedStep();
};

namespace detail {
struct TimeState {
    float delta = 0, unscaledDelta = 0;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float timeScale = 1;
    float fixedDelta = 0.02f;
    float maximumDelta = 1.0f / 3.0f;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
    double accumulator = 0;
};
/// The current engine's clock.
TimeState& Clock();
}  // namespace detail

}  // namespace platform
