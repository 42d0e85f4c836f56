// The component on the root object of every window template: whether it is the controller's
// current window, and the animation it closes with.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "ui/WindowManager/IWindowAnimation.h"

namespace Brimwell::UserInterfaceManager {

class Window : public platform::Component {
  public:
    /// True while this is the controller's current window. Only the controller writes it.
    bool IsFocus = false;

    /// Plays the close of the window's animation, then calls `action`; without an animation
    /// calls `action` at once.
    void CloseWindow(std::function<void()> action);

    void OnCreate() override;
    bool ReceivesFrameHooks() const override { return false; }

  private:
    // The first component of this object implementing IWindowAnimation, found on creation.
    platform::Ref<platform::Component> animComponent;
    IWindowAnimation* anim = nullptr;
};

}  // namespace Brimwell::UserInterfaceManager
