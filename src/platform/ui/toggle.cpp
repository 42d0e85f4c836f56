/*
 * Clicks go through SetIsOn, which ignores a repeated value and stores before notifying.
 */
#include "platform/ui/toggle.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    isOn_ = on;
    onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable())
        SetIsOn(!isOn_);
}

}  // namespace platform
