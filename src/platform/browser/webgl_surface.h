// The browser's drawing surface: a WebGL 2 context on the page's canvas with the GL backend's
// renderer on it (the desktop window's; WebGL 2 runs its GL as OpenGL ES 3.0). Its Pump is the
// page's (page.h) as window signals: presses, and the canvas size in device pixels.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/graphics.h"

namespace platform::browser {

/// The surface on `#canvas`; null with one line in `error` when the browser has no WebGL 2.
/// `warning` gets one line for what only degrades the picture (a font that cannot be read).
/// `hidden` (when given) is set by each Pump that finds the page was hidden since the last.
std::unique_ptr<graphics::Surface> OpenCanvas(std::string& error, std::string& warning,
                                              bool* hidden = nullptr);

}  // namespace platform::browser
