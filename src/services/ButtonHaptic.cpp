#include "services/ButtonHaptic.h"

#include "platform/assets/component_registration.h"
#include "platform/core/scene_object.h"

NUTRUN_COMPONENT(ButtonHaptic);

void ButtonHaptic::OnCreate() {
    AbstractButton::OnCreate();
    auto* h = GetComponent<ActivateHaptic>();
    haptic = h ? h : sceneObject().AddComponent<ActivateHaptic>();
}

void ButtonHaptic::OnButtonClick() {
    if (haptic)
        haptic->Activate();
}
