// The component types of the player, registered by name so scene and prefab files can create
// them, and the hamster's animation (clips and the "Hamster" controller). A new component type
// of this folder is added here.
#pragma once

void RegisterPlayerTypes();
