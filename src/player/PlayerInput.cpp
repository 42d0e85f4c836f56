#include "player/PlayerInput.h"
