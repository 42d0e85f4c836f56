/*
 * Holds a body's settings and turns calls on it into calls on a Bullet body, which PhysicsWorld
 * creates in BuildBody. Setters of stored settings take one of two paths: mass and the kinematic
 * switch queue a rebuild through MarkChanged, while drag, gravity and constraints are written
 * straight to Bullet by ApplyFlags. Calls that set a velocity or push the body first run
 * SyncTransforms if it is not built yet, and do nothing while it is kinematic. Enabling queues the
 * body for building; disabling or destroying it removes it from the world.
 */
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace platform {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::MarkChanged() {
    if (registered_ && Engine::HasCurrent())
        PhysicsWorld::Get().MarkDirty(*this);
}

void Rigidbody::SetMass(float m) {
    // Bullet treats a mass of 0 as immovable, so zero, negative and NaN input all become 1e-6. The
    // inertia depends on the mass, hence a rebuild instead of ApplyFlags.
    mass_ = m > 1e-6f ? m : 1e-6f;
    MarkChanged();
}
void Rigidbody::SetDrag(float d) {
    drag_ = d < 0 ? 0 : d;
    ApplyFlags();
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d < 0 ? 0 : d;
    ApplyFlags();
}
void Rigidbody::SetUseGravity(bool g) {
    useGravity_ = g;
    ApplyFlags();
}
void Rigidbody::SetIsKinematic(bool k) {
    if (k == isKinematic_)
        return;
    isKinematic_ = k;
    MarkChanged();
}
void Rigidbody::SetConstraints(uint32_t c) {
    constraints_ = c;
    ApplyFlags();
}

// Settings that Bullet takes without rebuilding the body.
void Rigidbody::ApplyFlags() {
    // Before the first build the setters only store their values; BuildBody calls this near its
    // end to apply them. For drag 2 the damping is 1 - e^-2 = 0.865, so a 0.02 s step keeps
    // 0.135^0.02 = 0.961 of the speed.
    if (!body_)
        return;
    // Bullet damps by (1 - d)^dt; this keeps the per-second meaning of drag.
    body_->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
    Vec3 g = useGravity_ && !isKinematic_ ? PhysicsWorld::Get().gravity() : Vec3{};
    body_->setGravity(bt::ToBt(g));
    // A set bit gives factor 0, which blocks that axis: FreezePositionY alone makes the linear
    // factor (1, 0, 1).
    auto f = [this](uint32_t bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
    body_->setLinearFactor({f(FreezePositionX), f(FreezePositionY), f(FreezePositionZ)});
    body_->setAngularFactor({f(FreezeRotationX), f(FreezeRotationY), f(FreezeRotationZ)});
}

Vec3 Rigidbody::velocity() const {
    return body_ ? bt::FromBt(body_->getLinearVelocity()) : Vec3{};
}
void Rigidbody::SetVelocity(Vec3 v) {
    // Builds whatever is pending, so a velocity set right after the body was created is not lost.
    if (!body_)
        PhysicsWorld::Get().SyncTransforms();
    if (!body_ || isKinematic_)
        return;
    body_->setLinearVelocity(bt::ToBt(v));
    // Bullet does not move a sleeping body, so the new velocity would otherwise wait until
    // something else woke it.
    body_->activate(true);
}
Vec3 Rigidbody::angularVelocity() const {
    return body_ ? bt::FromBt(body_->getAngularVelocity()) : Vec3{};
}
void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!body_)
        PhysicsWorld::Get().SyncTransforms();
    if (!body_ || isKinematic_)
        return;
    body_->setAngularVelocity(bt::ToBt(w));
    body_->activate(true);
}
Vec3 Rigidbody::position() const {
    return body_ ? bt::FromBt(body_->getWorldTransform().getOrigin()) : transform().position();
}
Quat Rigidbody::rotation() const {
    return body_ ? bt::FromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}
Vec3 Rigidbody::inertiaTensor() const {
    // BuildBody computes inertia_, so just after a switch to kinematic it still holds the old
    // value; the test hides that until the rebuild.
    return isKinematic_ ? Vec3{} : inertia_;
}

void Rigidbody::WakeUp() {
    if (body_)
        body_->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!body_)
        PhysicsWorld::Get().SyncTransforms();
    if (!body_ || isKinematic_)
        return;
    // Bullet's own force and impulse calls apply the linear factor, but the VelocityChange case
    // writes the velocity directly and would move frozen axes without this.
    btVector3 f = bt::ToBt(force) * body_->getLinearFactor();
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + f);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!body_)
        PhysicsWorld::Get().SyncTransforms();
    if (!body_ || isKinematic_)
        return;
    btVector3 t = bt::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
            // Bullet multiplies torque by the inverse inertia, so multiplying by the world-space
            // inertia first leaves the requested angular acceleration.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!body_)
        PhysicsWorld::Get().SyncTransforms();
    if (!body_ || isKinematic_)
        return;
    // BuildBody puts the Bullet body's origin at the object's position, so that is the centre of
    // mass however the colliders are laid out.
    btVector3 rel = bt::ToBt(worldPoint) - body_->getCenterOfMassPosition();
    btVector3 f = bt::ToBt(force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        if (mode == ForceMode::Acceleration)
            f *= mass_;
        body_->applyForce(f, rel);
    } else {
        if (mode == ForceMode::VelocityChange)
            f *= mass_;
        body_->applyImpulse(f, rel);
    }
    body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Distance and direction are both measured from the lowered centre. With force 100, radius 10,
    // upwardsModifier 4 and a body 3 units along x from the centre, d is (3, 4, 0), dist 5 and
    // falloff 0.5, so the push is (30, 40, 0).
    Vec3 c = center - Vec3{0, upwardsModifier, 0};
    Vec3 d = position() - c;
    float dist = d.Length();
    float falloff = 1;
    if (radius > 0) {
        if (dist > radius)
            return;
        falloff = 1 - dist / radius;
    }
    // A body at the very centre is pushed straight up, as a blast from below would.
    Vec3 dir = dist > 1e-6f ? d / dist : Vec3::Up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::OnEnable() {
    registered_ = true;
    PhysicsWorld::Get().MarkDirty(*this);
}
void Rigidbody::OnDisable() {
    // registered_ stays true while disabled, so a changed mass still queues the body; BuildBody
    // then keeps it out of the world.
    if (Engine::HasCurrent())
        PhysicsWorld::Get().Remove(*this);
}
void Rigidbody::OnDestroy() {
    if (Engine::HasCurrent())
        PhysicsWorld::Get().Remove(*this);
    registered_ = false;
}

}  // namespace platform
