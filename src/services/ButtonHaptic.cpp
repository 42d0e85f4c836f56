/*
 * Resolves the haptic component once, on creation, so that a click only has to play it.
 */
#include "services/ButtonHaptic.h"

#include "platform/core/scene_object.h"

void ButtonHaptic::OnCreate() {
    AbstractButton::OnCreate();
    auto* h = GetComponent<ActivateHaptic>();
    haptic = h ? h : sceneObject().AddComponent<ActivateHaptic>();
}

void ButtonHaptic::OnButtonClick() {
    if (haptic)
        haptic->Activate();
}
