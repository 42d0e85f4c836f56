// The component types of the object pool, registered by name so scene and prefab files can create
// them. A new component type of this folder is added here.
#pragma once

namespace Brimwell::ObjectPool {
void RegisterObjectPoolTypes();
}  // namespace Brimwell::ObjectPool
