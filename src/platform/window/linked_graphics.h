// The window stack behind the engine's graphics door (platform/graphics/graphics.h): surfaces
// made of a GL context (render/gl/gl_context.h) and the GL renderer drawing the frames handed
// to them. Tests and benchmarks link it in and install
// LinkedProvider; the program loads the same code as its graphics module, whose one export,
// nutrun_graphics_backend(), returns this backend.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"

namespace platform::window {

const graphics::Backend& LinkedBackend();
/// A graphics::Provider giving LinkedBackend().
const graphics::Backend* LinkedProvider(std::string& error);

}  // namespace platform::window

extern "C" const platform::graphics::Backend* nutrun_graphics_backend();
