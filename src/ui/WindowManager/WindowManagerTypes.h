// The component types of the window manager, registered by name so scene and prefab files can
// create them. A new component type of this folder is added here.
#pragma once

namespace Brimwell::UserInterfaceManager {
void RegisterWindowManagerTypes();
}  // namespace Brimwell::UserInterfaceManager
