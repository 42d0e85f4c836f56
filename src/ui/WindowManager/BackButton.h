// Marks the button that "back" (Escape, a phone's back) presses while its window is the current
// one: how a window states where back leads. A window without one ignores back.
#pragma once

#include "platform/core/component.h"

namespace Brimwell::UserInterfaceManager {

class WindowsController;

class BackButton : public platform::Component {
  public:
    bool ReceivesFrameHooks() const override { return false; }
};

/// Presses the back button of `controller`'s current window, as a click on it would; false
/// (nothing done) while a window closes, or when the current window has no active,
/// interactable back button.
bool PressBack(WindowsController& controller);

}  // namespace Brimwell::UserInterfaceManager
