/*
 * Moves grabbed transforms under a carrier and back to the scene root, switching the hookable's
 * camera object on and off along with them. Grab fills the shared objects list and Release empties
 * it.
 */
#include "hookables/BaseHoockableObject.h"

#include <algorithm>

#include "platform/core/trace.h"
#include "platform/sdk/haptics.h"

// The header declares this pure to make the class abstract, but derived destructors still call it,
// so it needs a body.
BaseHoockableObject::~BaseHoockableObject() = default;

void BaseHoockableObject::FirstFrameSetup() {
    if (auto* c = cam.get())
        c->sceneObject().SetActive(false);
    SetHighlighted(false);
}

void BaseHoockableObject::SetHighlighted(bool on) {
    // Acts only on a change of state, so repeating the same value does nothing.
    if (platform::SceneObject* h = highlight.get(); h && h->activeSelf() != on)
        h->SetActive(on);
}

bool BaseHoockableObject::IsHighlighted() const {
    const platform::SceneObject* h = highlight.get();
    return h && h->activeSelf();
}

void BaseHoockableObject::Grab(const std::vector<platform::Transform*>& objs) {
    for (platform::Transform* t : objs) {
        if (!t)
            continue;
        // A transform already carried is neither listed nor parented again, though the camera,
        // haptic, trace and event below still run.
        bool held = std::any_of(objects.begin(), objects.end(),
                                [t](const auto& r) { return r.get() == t; });
        if (held)
            continue;
        objects.emplace_back(t);
        t->SetParent(parentForPlayer.get(), true);
    }
    if (auto* c = cam.get())
        c->sceneObject().SetActive(true);
    platform::Haptics::Feedback(platform::HapticType::LightImpact, false);
    platform::Trace::Emit("grab", {{"name", nameForAnalitycs}});
    onGrab.Invoke(nameForAnalitycs);
}

void BaseHoockableObject::Release() {
    for (auto& ref : objects)
        if (platform::Transform* t = ref.get())
            t->SetParent(nullptr, true);
    objects.clear();
    if (auto* c = cam.get())
        c->sceneObject().SetActive(false);
}
