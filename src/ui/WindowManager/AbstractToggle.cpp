/*
 * Finds or adds the toggle once, then forwards its changes only between OnEnable and OnDisable,
 * with this component as the owner that the subscription is dropped by.
 */
#include "ui/WindowManager/AbstractToggle.h"

#include "platform/core/scene_object.h"

namespace Brimwell::UserInterfaceManager {

void AbstractToggle::OnCreate() {
    auto* t = GetComponent<platform::Toggle>();
    toggle = t ? t : sceneObject().AddComponent<platform::Toggle>();
}

void AbstractToggle::OnEnable() {
    if (toggle)
        toggle->onValueChanged.SubscribeOwned(this, [this](bool v) { OnValueChanged(v); });
}

void AbstractToggle::OnDisable() {
    if (toggle)
        toggle->onValueChanged.UnsubscribeOwner(this);
}

}  // namespace Brimwell::UserInterfaceManager
