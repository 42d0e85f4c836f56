// The hamster's animation clips, registered by name in the engine's clip library; its
// animator controller (HamsterAnimatorController.h) plays them.
#pragma once

/// Registers "idle", "run", "reach", "hang", "tumble", "dance", "win" and "lose". Calling it again
/// changes nothing.
void RegisterHamsterClips();
