// The game's entry point for programs, tests and benchmarks: every component type of the game
// folders and the reusable modules, registered by name so scene and prefab files can create
// them. Each folder lists its own in one function; a new folder's function is called here.
#pragma once

/// Registers the game's component types. Calling it again changes nothing.
void RegisterGameTypes();
