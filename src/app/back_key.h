// What "back" does (Escape on the desktop, a phone's back): presses the back button of the
// current window of the scene's window manager (Brimwell::UserInterfaceManager::PressBack).
// The game window's leads to the pause window, the pause window's resumes, the dances
// window's returns to the start; start, win and lose have none, so back does nothing there.
#pragma once

#include "platform/core/engine.h"

namespace app {

/// True when a back button was pressed.
bool PressBack(platform::Engine& engine);

/// What leaving the game does (a hidden page, a phone's app switch): the back of the game
/// window, which leads to the pause window; on any other window nothing (the pause window's
/// back would resume, the dances window's would leave it). True when the game paused.
bool PauseWhenLeft(platform::Engine& engine);

}  // namespace app
