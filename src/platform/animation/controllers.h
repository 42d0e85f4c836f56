// The controllers the engine ships: the hamster's (also used by the finish character) and a UI
// window's. An animator names them in its `builtinController` field, or code passes the data
// to Animator::SetController.
#pragma once

#include <memory>
#include <string>

#include "platform/animation/animator_controller.h"

namespace platform {

/// Parameters: "RunningSpeed" (float, scales the run cycle), "RunningState" (float, 1 while
/// reaching), "IsRunning" (bool), "IsDancing" (trigger), "DancingId" (int, picks the dance),
/// "Win", "Lose" (triggers). States: Idle, Run, RunReach (running, arms up), Reach (off the
/// ground, arms up), Dance, Win (cheers twice, then dances), Lose (slumps and holds).
AnimatorControllerData HamsterControllerData();

/// Parameter "IsOpen" (bool). States Closed (scaled to nothing) and Open, crossfading in 0.25 s.
/// Give the window's animator the unscaled update mode so it plays while the game is paused.
AnimatorControllerData WindowControllerData();

/// "Hamster" or "Window"; null for other names.
std::shared_ptr<const AnimatorControllerData> BuiltinController(const std::string& name);

}  // namespace platform
