// Where scripted pointer presses go in headless runs. The UI layer installs the sink that
// routes them through its event system; until one is installed they are only traced.
#pragma once

#include <functional>

namespace app {

void SetPointerSink(std::function<void(bool down)> sink);
/// Traces the press ("pointer_down"/"pointer_up") and hands it to the sink.
void DeliverPointer(bool down);

}  // namespace app
