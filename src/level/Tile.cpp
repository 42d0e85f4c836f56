#include "level/Tile.h"
