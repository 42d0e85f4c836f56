// The desktop window's events turned into the engine's: mouse button and fingers into pointer
// input (queued for the next frame's input phase, so presses reach PlayerInput and the UI
// through the event system exactly as scripted ones do), size changes into Screen, and the
// close button and Escape into flags for the loop.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/ui/screen.h"

struct SDL_Window;
union SDL_Event;

namespace platform::window {

using WindowSignals = graphics::WindowSignals;

class WindowInput {
  public:
    /// `profile`: the device whose safe area the window keeps (as fractions of its size).
    explicit WindowInput(SDL_Window* window, std::optional<DeviceProfile> profile = {});

    /// Handles every pending event; the signals of this call.
    WindowSignals Pump();
    /// Handles one event (tests feed events through SDL's queue and Pump; this is its step).
    void Handle(const SDL_Event& event, WindowSignals& signals);
    /// Sets Screen from the window's drawable size and the profile's safe area.
    void ApplySize();

  private:
    Vec2 ToPixels(float windowX, float windowY) const;
    SDL_Window* window_;
    std::optional<DeviceProfile> profile_;
};

}  // namespace platform::window
