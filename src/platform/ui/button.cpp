/*
 * Drops clicks while the button is not interactable, otherwise invokes onClick.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable())
        onClick.Invoke();
}

}  // namespace platform
