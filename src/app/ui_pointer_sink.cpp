// Scripted presses of headless runs go to the UI layer's pointer input: pointer 0 goes down or
// up where it is (the centre of the screen until something moves it), and the event system
// routes it in the next frame's input phase.
#include "app/pointer_sink.h"
#include "platform/ui/input.h"

namespace {
[[maybe_unused]] const bool installed = [] {
    app::SetPointerSink([](bool down) { platform::Input::SetPointerDown(down); });
    return true;
}();
}  // namespace
