// The desktop loop: a window, real time paced to the engine's target frame rate (vsync where
// the driver gives it), mouse and touch into the engine's pointer input, the renderer drawing
// every frame. Closing the window ends the loop between frames, so a save is never cut short.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/options.h"
#include "platform/core/engine.h"
#include "platform/image/texture2d.h"

namespace app {

struct WindowRunResult {
    int frames = 0;
    double seconds = 0;  // real seconds the loop ran
    /// The last frame as drawn, when a screenshot was asked for.
    std::optional<platform::Texture2D> screenshot;
};

/// Runs the engine in a window until it is closed, the game quits or the frame or time limit
/// of `o` is reached. `beforeFrame(frame, dt)` runs first in each frame (input scripts, the
/// automatic player); false from it ends the loop. Returns nothing,
/// with `error` set to one line, when no window or GL 3.3 context can be had (the caller
/// runs headless instead). A screenshot asked for is read back at the end.
std::optional<WindowRunResult> RunWindow(platform::Engine& engine, const Options& o,
                                         const std::function<bool(int, float)>& beforeFrame,
                                         std::string& error, std::ostream& err);

/// Window size in screen points: --window, else the device profile scaled to fit a desktop,
/// else 540x960.
void WindowSize(const Options& o, int& width, int& height);

}  // namespace app
