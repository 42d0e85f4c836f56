/*
 * Finds or adds the slider once, then forwards its changes only between OnEnable and OnDisable,
 * with this component as the owner that the subscription is dropped by.
 */
#include "ui/WindowManager/AbstractSlider.h"

#include "platform/core/scene_object.h"

namespace Brimwell::UserInterfaceManager {

void AbstractSlider::OnCreate() {
    auto* s = GetComponent<platform::Slider>();
    slider = s ? s : sceneObject().AddComponent<platform::Slider>();
}

void AbstractSlider::OnEnable() {
    if (slider)
        slider->onValueChanged.SubscribeOwned(this, [this](float v) { OnValueChanged(v); });
}

void AbstractSlider::OnDisable() {
    if (slider)
        slider->onValueChanged.UnsubscribeOwner(this);
}

}  // namespace Brimwell::UserInterfaceManager
