/*
 * Tracks a press between pointer down and up; state() tests interactability first, so a control
 * switched off while held reads Disabled.
 */
#include "platform/ui/selectable.h"

namespace platform {

Selectable::State Selectable::state() const {
    if (!IsInteractable())
        return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable())
        pressed_ = true;
}
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

}  // namespace platform
