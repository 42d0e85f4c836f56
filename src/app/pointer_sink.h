// Where pointer presses of headless runs go (scripts, the automatic player, replays): the UI
// layer's pointer input, whose event system routes them in the next frame's input phase. An
// observer sees each press with the point it lands on (recording).
#pragma once

#include <functional>

#include "platform/math/vec.h"

namespace app {

/// Traces the press ("pointer_down"/"pointer_up") and hands it to the pointer input: pointer 0
/// goes down or up where it is (the centre of the screen until something moves it).
void DeliverPointer(bool down);
/// The same, with pointer 0 moved to `position` (pixels, bottom-left origin) first.
void DeliverPointerAt(platform::Vec2 position, bool down);
/// Called for every delivered press with where it lands; empty to stop.
void SetPointerObserver(std::function<void(bool down, platform::Vec2 position)> observer);

}  // namespace app
