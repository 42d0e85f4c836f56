#include "hookables/SimpleParentHoockableObject.h"

#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(SimpleParentHoockableObject);
