/*
 * Passes each press or click to the trace, then to the observer if one is set, and last to the
 * input layer, so a recording sees it before it takes effect.
 */
#include "app/pointer_sink.h"

#include "app/ui_click.h"
#include "platform/core/trace.h"
#include "platform/ui/input.h"

namespace app {

namespace {
using ObserverFn = std::function<void(bool, platform::Vec2, const std::string&)>;
ObserverFn& Observer() {
    static ObserverFn observer;
    return observer;
}
}  // namespace

void SetPointerObserver(ObserverFn observer) {
    Observer() = std::move(observer);
}

void DeliverPointer(bool down) {
    platform::Trace::Emit(down ? "pointer_down" : "pointer_up");
    // The landing point is read from the current engine; without one the observer is skipped, but
    // the press still goes on.
    if (Observer() && platform::Engine::HasCurrent())
        Observer()(down,
                   platform::Engine::Current().System<platform::InputSystem>().NextPosition0(), {});
    platform::Input::SetPointerDown(down);
}

void DeliverPointerAt(platform::Vec2 position, bool down) {
    platform::Trace::Emit(down ? "pointer_down" : "pointer_up");
    if (Observer())
        Observer()(down, position, {});
    platform::Input::SetPointer(position, down);
}

bool DeliverClick(const std::string& name) {
    platform::Trace::Emit("click", {{"name", name}});
    // Runs before the button is looked for, so a click that finds none is observed too.
    if (Observer())
        Observer()(false, {}, name);
    return ClickButton(name);
}

}  // namespace app
