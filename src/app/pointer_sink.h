// Where pointer presses of headless runs go (scripts, the automatic player, replays): the UI
// layer's pointer input, whose event system routes them in the next frame's input phase. An
// observer sees each press with the point it lands on (recording).
#pragma once

#include <functional>
#include <string>

#include "platform/math/vec.h"

namespace app {

/// Traces the press ("pointer_down"/"pointer_up") and hands it to the pointer input: pointer 0
/// goes down or up where it is (the centre of the screen until something moves it).
void DeliverPointer(bool down);
/// The same, with pointer 0 moved to `position` (pixels, bottom-left origin) first.
void DeliverPointerAt(platform::Vec2 position, bool down);
/// Traces the click ("click" with the name) and clicks the active button of that name; false
/// when there is none.
bool DeliverClick(const std::string& name);
/// Called for every delivered press with where it lands, and for every click by name (then
/// `click` holds the name); empty to stop.
void SetPointerObserver(
    std::function<void(bool down, platform::Vec2 position, const std::string& click)> observer);

}  // namespace app
