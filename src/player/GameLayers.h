// The physics layers of the game's scenes.
#pragma once

#include "platform/physics/physics_world.h"

struct GameLayers {
    static constexpr int Default = 0;
    static constexpr int Ground = 8;
    static constexpr int Player = 9;  // the character capsule and its trigger volume
    static constexpr int Ragdoll = 10;
    static constexpr int Hookable = 11;

    static constexpr platform::LayerMask Mask(int layer) { return 1u << layer; }
    /// The capsule walks through the ragdoll and the hookables; the ragdoll ignores the
    /// hookables it hangs from (the hand's joint holds it there).
    static void Configure(platform::PhysicsWorld& world) {
        world.IgnoreLayerCollision(Player, Ragdoll);
        world.IgnoreLayerCollision(Player, Hookable);
        world.IgnoreLayerCollision(Ragdoll, Hookable);
    }
};
