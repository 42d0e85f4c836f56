/*
 * Finds or adds the button once, then holds a click listener only between OnEnable and OnDisable,
 * with this component as the key for its removal.
 */
#include "ui/WindowManager/AbstractButton.h"

#include "platform/core/scene_object.h"

namespace Brimwell::UserInterfaceManager {

void AbstractButton::OnCreate() {
    auto* b = GetComponent<platform::Button>();
    btn = b ? b : sceneObject().AddComponent<platform::Button>();
}

void AbstractButton::OnEnable() {
    if (btn)
        btn->onClick.AddListener(this, [this] { OnButtonClick(); });
}

void AbstractButton::OnDisable() {
    if (btn)
        btn->onClick.RemoveListener(this);
}

}  // namespace Brimwell::UserInterfaceManager
