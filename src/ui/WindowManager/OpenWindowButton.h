// A button that shows a window through the WindowsController that created the window holding
// it (or the one given through SetController).
#pragma once

#include "ui/WindowManager/AbstractButton.h"
#include "ui/WindowManager/WindowData.h"

namespace Brimwell::UserInterfaceManager {

class WindowsController;

class OpenWindowButton : public AbstractButton {
  public:
    void SetController(WindowsController* controller);
    WindowsController* Controller() const;

    /// The base subscription, then the button becomes interactable again.
    void OnEnable() override;
    /// With closeCurrentWindow the button stops taking clicks until it is next enabled, which
    /// covers the time the current window takes to close. A button on a window that is not the
    /// current one, or while a window closes, does nothing.
    void OnButtonClick() override;

    template <class V>
    void Reflect(V& v) {
        v("window", window);
        v("closeCurrentWindow", closeCurrentWindow);
    }

  private:
    WindowDataRef window;
    bool closeCurrentWindow = false;
    platform::Ref<platform::Component> controller;
};

}  // namespace Brimwell::UserInterfaceManager
