// The platform's entry point for programs, tests and benchmarks: the component types it
// registers by name, so scene and prefab files can create them. Call once before loading files.
#pragma once

namespace platform {

/// Registers the platform's component types (physics, ragdoll, UI, animation, cameras, splines,
/// particles). Calling it again changes nothing.
void RegisterPlatformTypes();

}  // namespace platform
