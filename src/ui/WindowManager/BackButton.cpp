/*
 * Turns a "back" request into a click on the current window's first usable back button.
 */
#include "ui/WindowManager/BackButton.h"

#include "platform/core/scene_object.h"
#include "platform/core/trace.h"
#include "platform/ui/button.h"
#include "ui/WindowManager/WindowsController.h"

namespace Brimwell::UserInterfaceManager {

bool PressBack(WindowsController& controller) {
    Window* current = controller.CurrentWindow();
    // AcceptsRequestsFrom is false while a window closes, so a second press during the close does
    // nothing.
    if (!current || !controller.AcceptsRequestsFrom(current) ||
        !current->sceneObject().activeInHierarchy())
        return false;
    for (BackButton* back : current->sceneObject().GetComponentsInChildren<BackButton>()) {
        auto* button = back->GetComponent<platform::Button>();
        // A disabled or non-interactable button is passed over, and a later one may still take the
        // press.
        if (!back->isActiveAndEnabled() || !button || !button->IsInteractable())
            continue;
        platform::Trace::Emit("back", {{"name", back->sceneObject().name()}});
        button->OnPointerClick(platform::PointerEventData{});
        return true;
    }
    return false;
}

}  // namespace Brimwell::UserInterfaceManager
