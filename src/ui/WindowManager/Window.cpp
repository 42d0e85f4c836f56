/*
 * Hands a window's close to the first live animation component on its object, or finishes at once
 * without one.
 */
#include "ui/WindowManager/Window.h"

#include "platform/core/scene_object.h"

namespace Brimwell::UserInterfaceManager {

void Window::OnCreate() {
    for (auto& c : sceneObject().components()) {
        if (!c->IsAlive())
            continue;
        if (auto* a = dynamic_cast<IWindowAnimation*>(c.get())) {
            anim = a;
            animComponent = c.get();
            return;
        }
    }
}

void Window::CloseWindow(std::function<void()> action) {
    // animComponent guards the raw anim pointer, which would dangle once that component is
    // destroyed.
    if (anim && animComponent) {
        anim->CloseWindow(std::move(action));
        return;
    }
    if (action)
        action();
}

}  // namespace Brimwell::UserInterfaceManager
