/*
 * Stores a joint's settings and queues the joint with the physics world instead of building a
 * constraint here. Enabling or changing it queues it, while disabling or destroying it removes its
 * constraint at once.
 */
#include "platform/physics/configurable_joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

ConfigurableJoint::ConfigurableJoint() = default;
ConfigurableJoint::~ConfigurableJoint() = default;

void ConfigurableJoint::OnCreate() {
    if (!GetComponent<Rigidbody>())
        sceneObject().AddComponent<Rigidbody>();
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    connected_ = Ref<Rigidbody>(body);
    connectedAnchorValid_ = false;
    if (body) {
        // The connected anchor is fixed now, from the transforms as they stand, so that a
        // body placed right before connecting is held where it was placed.
        const Transform& t = transform();
        const Transform& ot = body->transform();
        // Undoes the body's position and rotation but not its scale: an anchor at world (0, 3, 0)
        // on an unrotated body at (0, 2, 0) is stored as (0, 1, 0).
        connectedAnchor_ = ot.rotation().Inverse() * (t.TransformPoint(anchor) - ot.position());
        connectedFrameRotation_ = (ot.rotation().Inverse() * t.rotation()).Normalized();
        connectedAnchorValid_ = true;
    }
    MarkChanged();
}

void ConfigurableJoint::LockLinearMotion() {
    xMotion = yMotion = zMotion = JointMotion::Locked;
    MarkChanged();
}

// Direct writes to the public fields queue nothing, so callers use this afterwards.
void ConfigurableJoint::MarkChanged() {
    if (registered_ && Engine::HasCurrent())
        PhysicsWorld::Get().MarkDirty(*this);
}

void ConfigurableJoint::OnEnable() {
    registered_ = true;
    PhysicsWorld::Get().MarkDirty(*this);
}
void ConfigurableJoint::OnDisable() {
    if (Engine::HasCurrent())
        PhysicsWorld::Get().Remove(*this);
}
void ConfigurableJoint::OnDestroy() {
    if (Engine::HasCurrent())
        PhysicsWorld::Get().Remove(*this);
    registered_ = false;
}

}  // namespace platform
