/*
 * Keeps the event system's draw list up to date with graphics being enabled, disabled or made to
 * ignore pointers, and gives each graphic's object a rect transform.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Graphic::SetRaycastTarget(bool on) {
    raycastTarget_ = on;
    EventSystem::MarkLayoutChanged();
}

RectTransform& Graphic::rectTransform() const {
    // The lookup, and the AddComponent after it, run only while the cached reference is empty.
    if (!rect_) {
        auto* r = GetComponent<RectTransform>();
        rect_ = r ? r : sceneObject().AddComponent<RectTransform>();
    }
    return *rect_;
}

void Graphic::OnCreate() {
    rectTransform();
}
void Graphic::OnEnable() {
    EventSystem::MarkLayoutChanged();
}
void Graphic::OnDisable() {
    EventSystem::MarkLayoutChanged();
}

}  // namespace platform
