// The hamster's looks: primitives in warm fur colours on the ragdoll's bodies (round body and
// belly, head with cheeks, snout, nose, eyes and ears, arms, paws, legs, feet and a stub of a
// tail), so the drawn hamster moves exactly as the simulated one. Written into the hamster's
// prefab with the rest of the rig.
#pragma once

#include "platform/core/scene_object.h"

/// Adds the looks of ragdoll part `part` ("Head", "Arm_L", ...) to its body object.
void AddHamsterLooks(platform::SceneObject& body, const char* part);
