/*
 * Executes its tween after the base grab; wasGrabbed is set even when there is no tween.
 */
#include "hookables/TweenHoockableObject.h"

void TweenHoockableObject::Grab(const std::vector<platform::Transform*>& objs) {
    BaseHoockableObject::Grab(objs);
    if (!wasGrabbed)
        if (TweenBase* t = tween.get())
            t->Execute(true);
    wasGrabbed = true;
}
