// The component types of the outside services, registered by name so scene and prefab files can
// create them. A new component type of this folder is added here.
#pragma once

void RegisterServicesTypes();
