#include "app/pointer_sink.h"

#include "platform/core/trace.h"
#include "platform/ui/input.h"

namespace app {

namespace {
std::function<void(bool, platform::Vec2)>& Observer() {
    static std::function<void(bool, platform::Vec2)> observer;
    return observer;
}
}  // namespace

void SetPointerObserver(std::function<void(bool down, platform::Vec2 position)> observer) {
    Observer() = std::move(observer);
}

void DeliverPointer(bool down) {
    platform::Trace::Emit(down ? "pointer_down" : "pointer_up");
    if (Observer() && platform::Engine::HasCurrent())
        Observer()(down,
                   platform::Engine::Current().System<platform::InputSystem>().NextPosition0());
    platform::Input::SetPointerDown(down);
}

void DeliverPointerAt(platform::Vec2 position, bool down) {
    platform::Trace::Emit(down ? "pointer_down" : "pointer_up");
    if (Observer())
        Observer()(down, position);
    platform::Input::SetPointer(position, down);
}

}  // namespace app
