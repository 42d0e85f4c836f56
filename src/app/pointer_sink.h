// Where scripted pointer presses go in headless runs: the UI layer's pointer input. Pointer 0
// goes down or up where it is (the centre of the screen until something moves it), and the
// event system routes it in the next frame's input phase.
#pragma once

namespace app {

/// Traces the press ("pointer_down"/"pointer_up") and hands it to the pointer input.
void DeliverPointer(bool down);

}  // namespace app
