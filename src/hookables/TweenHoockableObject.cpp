#include "hookables/TweenHoockableObject.h"

#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(TweenHoockableObject);

void TweenHoockableObject::Grab(const std::vector<platform::Transform*>& objs) {
    BaseHoockableObject::Grab(objs);
    if (!wasGrabbed)
        if (TweenBase* t = tween.get())
            t->Execute(true);
    wasGrabbed = true;
}
