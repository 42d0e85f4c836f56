#include "level/Tile.h"

#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(Tile);
