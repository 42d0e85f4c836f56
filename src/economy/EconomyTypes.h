// The component types of the economy (currency, pickups, dances), registered by name so scene and
// prefab files can create them. A new component type of this folder is added here.
#pragma once

void RegisterEconomyTypes();
