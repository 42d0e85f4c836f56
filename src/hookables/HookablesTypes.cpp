/*
 * Ties each hookable component, and the trigger that finds them, to the name that scene and prefab
 * files use for it. Changing a string here would leave files with the old name unmatched. The
 * abstract base is not listed, as it cannot be created.
 */
#include "hookables/HookablesTypes.h"

#include "hookables/HoockableObjectTrigger.h"
#include "hookables/RopeHoockableObject.h"
#include "hookables/SimpleParentHoockableObject.h"
#include "hookables/SplineFollowerHoockableObject.h"
#include "hookables/TweenHoockableObject.h"
#include "platform/assets/component_registration.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

void RegisterHookablesTypes() {
    platform::RegisterComponent<HoockableObjectTrigger>("HoockableObjectTrigger");
    platform::RegisterComponent<RopeHoockableObject>("RopeHoockableObject");
    platform::RegisterComponent<SimpleParentHoockableObject>("SimpleParentHoockableObject");
    platform::RegisterComponent<SplineFollowerHoockableObject>("SplineFollowerHoockableObject");
    platform::RegisterComponent<TweenHoockableObject>("TweenHoockableObject");
}
