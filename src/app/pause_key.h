// What Escape does on the desktop: opens the scene's pause window (id "Pause") through its
// window manager, over the current window. A scene without one ignores the key.
#pragma once

#include "platform/core/engine.h"

namespace app {

/// True when a pause window was asked for.
bool OpenPauseWindow(platform::Engine& engine);

}  // namespace app
