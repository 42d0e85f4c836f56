#include "platform/physics/physics_settings.h"

#include "platform/assets/component_registration.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

void PhysicsSettings::OnCreate() {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SetGravity(gravity);
    for (const LayerPair& p : ignoredLayerPairs)
        world.IgnoreLayerCollision(p.a, p.b, true);
}

}  // namespace platform

NUTRUN_COMPONENT_NAMED(platform::PhysicsSettings, "PhysicsSettings");
NUTRUN_COMPONENT_NAMED(platform::Rigidbody, "Rigidbody");
NUTRUN_COMPONENT_NAMED(platform::BoxCollider, "BoxCollider");
NUTRUN_COMPONENT_NAMED(platform::SphereCollider, "SphereCollider");
NUTRUN_COMPONENT_NAMED(platform::CapsuleCollider, "CapsuleCollider");
NUTRUN_COMPONENT_NAMED(platform::CharacterController, "CharacterController");
NUTRUN_COMPONENT_NAMED(platform::ConfigurableJoint, "ConfigurableJoint");
