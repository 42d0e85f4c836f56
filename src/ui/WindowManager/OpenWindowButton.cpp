#include "ui/WindowManager/OpenWindowButton.h"

#include "platform/core/log.h"
#include "ui/WindowManager/WindowsController.h"

namespace Brimwell::UserInterfaceManager {

void OpenWindowButton::SetController(WindowsController* c) {
    controller = c;
}

WindowsController* OpenWindowButton::Controller() const {
    return static_cast<WindowsController*>(controller.get());
}

void OpenWindowButton::OnEnable() {
    AbstractButton::OnEnable();
    if (btn)
        btn->SetInteractable(true);
}

void OpenWindowButton::OnButtonClick() {
    WindowsController* c = Controller();
    if (!c) {
        // Placed outside the windows a controller made, and never given one.
        platform::Log::Error("OpenWindowButton '" + name() +
                             "': no WindowsController is set; no window is opened");
        return;
    }
    // A button outside any window (given its controller by hand) opens at any time.
    const Window* own = GetComponentInParent<Window>();
    if (own && !c->AcceptsRequestsFrom(own))
        return;
    if (closeCurrentWindow && btn)
        btn->SetInteractable(false);
    c->SetWindow(window, closeCurrentWindow);
}

}  // namespace Brimwell::UserInterfaceManager
