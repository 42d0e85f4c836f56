// The component types of the tween components, registered by name so scene and prefab files can
// create them. A new component type of this folder is added here.
#pragma once

void RegisterTweensTypes();
