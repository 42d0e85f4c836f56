// Controllers by name: the engine ships a UI window's, and game code registers its own. An
// animator names one in its `builtinController` field, or code passes the data to
// Animator::SetController.
#pragma once

#include <memory>
#include <string>

#include "platform/animation/animator_controller.h"

namespace platform {

/// Parameter "IsOpen" (bool). States Closed (scaled to nothing) and Open, crossfading in 0.25 s.
/// Give the window's animator the unscaled update mode so it plays while the game is paused.
AnimatorControllerData WindowControllerData();

/// Adds or replaces the controller of `data.name`. Animators keep the one they resolved.
void RegisterBuiltinController(AnimatorControllerData data);

/// The controller registered under `name` ("Window" from the start); null for other names.
std::shared_ptr<const AnimatorControllerData> BuiltinController(const std::string& name);

}  // namespace platform
