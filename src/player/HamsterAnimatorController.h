// The hamster's animator controller (the player's and the finish character's), registered as the
// built-in controller "Hamster" that their animators name, with the clips it plays
// (HamsterClips.h).
#pragma once

#include "platform/animation/animator_controller.h"

/// Parameters: "RunningSpeed" (float, scales the run cycle), "RunningState" (float, 1 while
/// reaching), "IsRunning" (bool), "IsDancing" (trigger), "DancingId" (int, picks the dance),
/// "Win", "Lose" (triggers), "IsHanging" (bool, holding on), "HangingHand" (int, 0 the left
/// hand holds, 1 the right), "IsFlying" (bool, thrown, pointer up). States: Idle, Run, RunReach
/// (running, arms up), Reach (off the ground, arms up), Hang (swinging from one hand), Fly
/// (tumbling, tucked), Dance, Win (cheers twice, then dances), Lose (slumps and holds).
platform::AnimatorControllerData HamsterControllerData();

/// Registers the hamster's clips and its controller as "Hamster". Calling it again changes
/// nothing.
void RegisterHamsterAnimation();
