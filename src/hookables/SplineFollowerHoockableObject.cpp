/*
 * After the base grab, turns the follower on and executes the tweens once; a release does not
 * rearm them, as wasGrabbed is never cleared.
 */
#include "hookables/SplineFollowerHoockableObject.h"

void SplineFollowerHoockableObject::Grab(const std::vector<platform::Transform*>& objs) {
    BaseHoockableObject::Grab(objs);
    if (auto* f = follower.get())
        f->follow = true;
    if (!wasGrabbed)
        for (auto& ref : tweens)
            if (TweenBase* t = ref.get())
                t->Execute(true);
    wasGrabbed = true;
}
