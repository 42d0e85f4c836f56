/*
 * Shows "Pause" through the first window manager that knows it, unless it is already the current
 * window there.
 */
#include "app/pause_key.h"

#include "ui/WindowManager/WindowsController.h"

namespace app {

bool OpenPauseWindow(platform::Engine& engine) {
    using Brimwell::UserInterfaceManager::WindowsController;
    for (WindowsController* wc : engine.FindObjectsOfType<WindowsController>()) {
        if (const auto* data = wc->FindWindowData("Pause")) {
            Brimwell::UserInterfaceManager::Window* current = wc->CurrentWindow();
            // Without the null test, no current window and no "Pause" window found would compare
            // equal.
            if (current && current == wc->FindWindow("Pause"))
                return false;  // already open
            wc->SetWindow(*data, false);
            return true;
        }
    }
    return false;
}

}  // namespace app
