/*
 * Holds just the registration that makes Tile a component.
 */
#include "level/tile.h"

#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(Tile);
