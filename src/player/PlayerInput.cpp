#include "player/PlayerInput.h"

#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(PlayerInput);
