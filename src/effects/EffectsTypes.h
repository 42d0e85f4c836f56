// Registers the effect components of the game (effects/).
#pragma once

void RegisterEffectsTypes();
