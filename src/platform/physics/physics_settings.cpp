/*
 * Copies the authored gravity and ignored layer pairs into the physics world when the component is
 * created.
 */
#include "platform/physics/physics_settings.h"

#include "platform/physics/physics_world.h"

namespace platform {

void PhysicsSettings::OnCreate() {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SetGravity(gravity);
    for (const LayerPair& p : ignoredLayerPairs)
        world.IgnoreLayerCollision(p.a, p.b, true);
}

}  // namespace platform
