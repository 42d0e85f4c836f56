/*
 * Both functions walk the scene's window managers and hand the press to the window code, differing
 * only in whether the current window matters.
 */
#include "app/back_key.h"

#include "ui/WindowManager/BackButton.h"
#include "ui/WindowManager/WindowsController.h"

namespace app {

bool PressBack(platform::Engine& engine) {
    using Brimwell::UserInterfaceManager::WindowsController;
    for (WindowsController* wc : engine.FindObjectsOfType<WindowsController>())
        if (Brimwell::UserInterfaceManager::PressBack(*wc))
            return true;
    return false;
}

bool PauseWhenLeft(platform::Engine& engine) {
    using Brimwell::UserInterfaceManager::WindowsController;
    for (WindowsController* wc : engine.FindObjectsOfType<WindowsController>()) {
        // A manager without this window is skipped; the null check keeps a missing window from
        // equalling a null current one.
        auto* game = wc->FindWindow("Game");
        if (game && wc->CurrentWindow() == game)
            return Brimwell::UserInterfaceManager::PressBack(*wc);
    }
    return false;
}

}  // namespace app
