#include "app/pointer_sink.h"

#include "platform/core/trace.h"

namespace app {

namespace {
std::function<void(bool)>& Sink() {
    static std::function<void(bool)> sink;
    return sink;
}
}  // namespace

void SetPointerSink(std::function<void(bool down)> sink) {
    Sink() = std::move(sink);
}

void DeliverPointer(bool down) {
    platform::Trace::Emit(down ? "pointer_down" : "pointer_up");
    if (Sink())
        Sink()(down);
}

}  // namespace app
