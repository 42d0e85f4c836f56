// The program's graphics provider: loads the graphics module (the window stack built as a
// shared module) from the executable's own folder the first time a window or offscreen
// renderer is asked for, so a headless run maps none of its libraries. The folder comes from
// /proc/self/exe only, never from the working directory or the environment: a path taken from
// outside would choose what code runs.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"

namespace platform::graphics {

/// The module's file name, beside the executable.
inline constexpr const char* kModuleFileName = "libnutrun_graphics.so";
/// The module's one export: `const Backend* nutrun_graphics_backend()`.
inline constexpr const char* kModuleEntry = "nutrun_graphics_backend";

/// A Provider: the module's backend, loaded once (every symbol bound at load, so a module that
/// does not fit this executable fails here, not mid-run). Null with one line in `error`
/// naming the reason when the module or a library it needs cannot be loaded.
const Backend* LoadModule(std::string& error);

}  // namespace platform::graphics
