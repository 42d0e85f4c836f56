// The component types of the level flow, registered by name so scene and prefab files can
// create them. A new component type of this folder is added here.
#pragma once

void RegisterLevelTypes();
