#include "app/pointer_sink.h"

#include "platform/core/trace.h"
#include "platform/ui/input.h"

namespace app {

void DeliverPointer(bool down) {
    platform::Trace::Emit(down ? "pointer_down" : "pointer_up");
    platform::Input::SetPointerDown(down);
}

}  // namespace app
