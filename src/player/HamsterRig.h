// The hamster built in code: a character (capsule, animator, animated skeleton) and an
// active ragdoll of eleven bodies that follows the skeleton. The prefab
// assets/prefabs/Hamster.prefab.json holds the same rig.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ragdoll/balance_behaviour.h"
#include "platform/ragdoll/ragdoll_master.h"

struct HamsterRig {
    /// The character, moved by the game; the skeleton and the ragdoll are below it (the
    /// ragdoll's bodies leave for the scene root when the ragdoll starts).
    platform::SceneObject* root = nullptr;
    platform::SceneObject* character = nullptr;  // the same object as root
    platform::CharacterController* controller = nullptr;
    platform::Animator* anim = nullptr;
    platform::RagdollMaster* master = nullptr;
    platform::BalanceBehaviour* puppet = nullptr;
    platform::Rigidbody* pelvis = nullptr;
    platform::Rigidbody* leftHand = nullptr;
    platform::Rigidbody* rightHand = nullptr;
};

/// Builds the rig standing with its feet at `feet`, facing +z.
HamsterRig BuildHamsterRig(platform::Engine& engine, platform::Vec3 feet);
