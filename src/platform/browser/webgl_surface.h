// The browser's drawing surface: a WebGL 2 context on the page's canvas with the scene renderer
// on it (the same renderer as the desktop window's; WebGL 2 runs its GL as OpenGL ES 3.0). Its
// Pump is the page's (page.h): presses into the engine's input, the canvas size into Screen,
// and a hidden page as a request for the pause window (`escape`).
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/graphics.h"

namespace platform::browser {

/// The surface on `#canvas`; null with one line in `error` when the browser has no WebGL 2.
/// `warning` gets one line for what only degrades the picture (a font that cannot be read).
std::unique_ptr<graphics::Surface> OpenCanvas(std::string& error, std::string& warning);

}  // namespace platform::browser
