/*
 * Sends the user back by asking the controller above it in the hierarchy to show the previous
 * window and close this one.
 */
#include "ui/WindowManager/ReturnWindowButton.h"

#include "platform/core/scene_object.h"
#include "ui/WindowManager/WindowsController.h"

namespace Brimwell::UserInterfaceManager {

void ReturnWindowButton::OnEnable() {
    AbstractButton::OnEnable();
    if (btn)
        btn->SetInteractable(true);
}

void ReturnWindowButton::OnButtonClick() {
    // Windows live under the canvas the controller made as its own child.
    auto* controller = GetComponentInParent<WindowsController>();
    const Window* own = GetComponentInParent<Window>();
    if (!controller || !controller->AcceptsRequestsFrom(own))
        return;
    // CreateWindow names each window's object after its id, so the object's name serves as the key
    // to find its data. Renaming a window object would break this lookup.
    const Window* previous = controller->PreviousWindow();
    const WindowDataRef* data =
        previous ? controller->FindWindowData(previous->sceneObject().name()) : nullptr;
    if (!data)
        return;
    if (btn)
        btn->SetInteractable(false);
    controller->SetWindow(*data, true);
}

}  // namespace Brimwell::UserInterfaceManager
