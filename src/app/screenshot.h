// The --screenshot file: the last frame as a PNG, whichever drew it (the window, the offscreen
// renderer or the software side view).
#pragma once

#include <string>

#include "platform/image/texture2d.h"

namespace app {

/// Writes `image` to `path` as a PNG; false with `error` on failure.
bool WriteScreenshot(const std::string& path, const platform::Texture2D& image, std::string& error);

}  // namespace app
