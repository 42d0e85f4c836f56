// The desktop window's events as the loop's signals: mouse button and fingers as pointer
// events in screen pixels, size changes, and the close button and Escape as flags. The program
// applies them to its engine (graphics::ApplySignals).
#pragma once

#include "platform/graphics/graphics.h"

struct SDL_Window;
union SDL_Event;

namespace platform::window {

using WindowSignals = graphics::WindowSignals;

class WindowInput {
  public:
    explicit WindowInput(SDL_Window* window);

    /// Handles every pending event; the signals of this call.
    WindowSignals Pump();
    /// Handles one event (tests feed events through SDL's queue and Pump; this is its step).
    void Handle(const SDL_Event& event, WindowSignals& signals);

  private:
    Vec2 ToPixels(float windowX, float windowY) const;
    SDL_Window* window_;
};

}  // namespace platform::window
