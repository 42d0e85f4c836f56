/*
 * Keeps a list of hookables in order of entry as their colliders come and go, and searches it
 * afresh on each request, so a changed priority counts at once.
 */
#include "hookables/HoockableObjectTrigger.h"

#include <algorithm>

#include "platform/physics/collider.h"

void HoockableObjectTrigger::OnTriggerEnter(platform::Collider& other) {
    auto* h = other.sceneObject().GetComponent<BaseHoockableObject>();
    if (!h)
        return;
    // One entry per hookable, so a single exit is enough to remove it.
    if (std::none_of(objects.begin(), objects.end(), [h](const auto& r) { return r.get() == h; }))
        objects.emplace_back(h);
}

void HoockableObjectTrigger::OnTriggerExit(platform::Collider& other) {
    auto* h = other.sceneObject().GetComponent<BaseHoockableObject>();
    if (!h)
        return;
    auto it =
        std::find_if(objects.begin(), objects.end(), [h](const auto& r) { return r.get() == h; });
    if (it != objects.end())
        objects.erase(it);
}

BaseHoockableObject* HoockableObjectTrigger::GetGrabbedObject() const {
    BaseHoockableObject* best = nullptr;
    // The strict comparison below keeps the earliest of equals: priorities 2, 5, 5 give the second
    // entry. A hookable at this starting value can never beat it.
    int32_t bestPriority = BaseHoockableObject::NEVER_GRABBED;
    for (const auto& ref : objects) {
        BaseHoockableObject* h = ref.get();
        // A hookable destroyed while inside is simply no longer a candidate.
        if (h && h->Priority() > bestPriority) {
            best = h;
            bestPriority = h->Priority();
        }
    }
    return best;
}
