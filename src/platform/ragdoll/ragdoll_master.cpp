#include "platform/ragdoll/ragdoll_master.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/ragdoll/balance_behaviour.h"

namespace platform {

namespace {

btVector3 B(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 V(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
Quat Q(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}

// Rotation vector (axis × angle, radians) taking `from` to `to`, the short way round.
Vec3 RotationError(Quat to, Quat from) {
    Quat d = (to * from.Inverse()).Normalized();
    if (d.w < 0)
        d = {-d.x, -d.y, -d.z, -d.w};
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (s < 1e-7f)
        return {};
    float angle = 2.0f * std::atan2(s, d.w);
    return Vec3{d.x, d.y, d.z} * (angle / s);
}

// A stable (implicit) PD step: the velocity change that drives `error` to zero without
// overshooting at any gain, given the step length. Gains are per unit mass or inertia.
Vec3 PdDelta(Vec3 error, Vec3 relVelocity, float kp, float kd, float dt) {
    float denom = 1.0f + kd * dt + kp * dt * dt;
    return (error * (kp * dt) - relVelocity * (kd * dt)) / denom;
}

Vec3 ClampLength(Vec3 v, float max) {
    float l2 = v.LengthSquared();
    return l2 > max * max ? v * (max / std::sqrt(l2)) : v;
}

float Approach(float from, float to, float step) {
    return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

}  // namespace

RagdollMaster::RagdollMaster() = default;
RagdollMaster::~RagdollMaster() = default;

void RagdollMaster::OnEnable() {
    auto& world = PhysicsWorld::Get();
    listener_ = world.AddPreStepListener([this](float dt) { Step(dt); });
}

void RagdollMaster::OnDisable() {
    if (listener_ && Engine::HasCurrent())
        PhysicsWorld::Get().RemovePreStepListener(listener_);
    listener_ = 0;
}

void RagdollMaster::SetMode(RagdollMode m) {
    mode_ = m;
}

void RagdollMaster::SetInternalCollisions(bool on) {
    internalCollisions_ = on;
}

float RagdollMaster::PositionError(size_t i) const {
    if (i >= muscles_.size())
        return 0;
    const Muscle& m = muscles_[i];
    Rigidbody* rb = m.rigidbody.get();
    Transform* t = m.target.get();
    if (!rb || !t || i >= states_.size())
        return 0;
    return Distance(rb->position(), t->TransformPoint(states_[i].positionOffset));
}

void RagdollMaster::Setup() {
    for (size_t i = states_.size(); i < muscles_.size(); ++i) {
        const Muscle& m = muscles_[i];
        MuscleState& s = states_.emplace_back();
        Rigidbody* rb = m.rigidbody.get();
        Transform* t = m.target.get();
        if (!rb || !t)
            continue;
        // Bodies are simulated in world space: one authored below the moving character would
        // be dragged along (and teleported) by every move of it, so it leaves for the root.
        if (Transform* root = targetRoot(); root && rb->transform().IsChildOf(root))
            rb->transform().SetParent(nullptr, true);
        Quat tr = t->rotation();
        s.rotationOffset = (tr.Inverse() * rb->transform().rotation()).Normalized();
        s.positionOffset = t->InverseTransformPoint(rb->transform().position());
        s.lastTargetPosition = t->TransformPoint(s.positionOffset);
        s.lastTargetRotation = (tr * s.rotationOffset).Normalized();
        s.parent = nullptr;
        if (auto* j = rb->GetComponent<ConfigurableJoint>())
            s.parent = j->connectedBody();
        s.parentMuscle = -1;
        for (size_t k = 0; s.parent && k < muscles_.size(); ++k)
            if (muscles_[k].rigidbody.get() == s.parent)
                s.parentMuscle = static_cast<int>(k);
        rb->SetMaxAngularVelocity(50);
        if (btRigidBody* b = rb->bulletBody())
            b->setActivationState(DISABLE_DEACTIVATION);
    }
}

void RagdollMaster::ApplyInternalCollisions() {
    auto& world = PhysicsWorld::Get();
    for (size_t i = 0; i < muscles_.size(); ++i)
        for (size_t k = i + 1; k < muscles_.size(); ++k) {
            Rigidbody* a = muscles_[i].rigidbody.get();
            Rigidbody* b = muscles_[k].rigidbody.get();
            if (a && b)
                world.SetIgnoreCollision(*a, *b, !internalCollisions_);
        }
    appliedCollisions_ = internalCollisions_;
    collisionsApplied_ = true;
}

void RagdollMaster::Step(float dt) {
    if (states_.size() < muscles_.size())
        Setup();
    if (!collisionsApplied_ || appliedCollisions_ != internalCollisions_)
        ApplyInternalCollisions();
    if (mode_ != appliedMode_) {
        bool kinematic = mode_ == RagdollMode::Kinematic;
        for (Muscle& m : muscles_)
            if (Rigidbody* rb = m.rigidbody.get())
                rb->SetIsKinematic(kinematic);
        appliedMode_ = mode_;
    }
    if (balance_)
        balance_->Step(*this, dt);
    if (mode_ == RagdollMode::Disabled || dt <= 0)
        return;

    const bool alive = state_ == RagdollState::Alive;
    // Weights blend toward the state's values so a switch never snaps the body.
    float blendStep = stateBlendTime > 0 ? dt / stateBlendTime : 1.0f;
    pinBlend_ = Approach(pinBlend_, alive ? pinWeight : 0.0f, blendStep);
    muscleBlend_ = Approach(muscleBlend_, alive ? muscleWeight : deadMuscleWeight, blendStep);
    limpBlend_ = Approach(limpBlend_, alive ? 0.0f : 1.0f, blendStep);
    const float limpKp = limpPoseSpring * limpBlend_;
    const float pinW = pinBlend_ * pinMultiplier_;
    const float muscleW = muscleBlend_ * muscleMultiplier_;
    Vec3 gravity = PhysicsWorld::Get().gravity();

    for (size_t i = 0; i < muscles_.size(); ++i) {
        const Muscle& m = muscles_[i];
        MuscleState& s = states_[i];
        Rigidbody* rb = m.rigidbody.get();
        Transform* t = m.target.get();
        if (!rb || !t)
            continue;
        btRigidBody* body = rb->bulletBody();
        if (!body)
            continue;
        Vec3 targetPos = t->TransformPoint(s.positionOffset);
        Quat targetRot = (t->rotation() * s.rotationOffset).Normalized();
        // The skeleton moves once per frame and the steps do not line up with the frames, so
        // a raw difference alternates between one and two frames of motion: smooth it.
        s.targetVelocity = Lerp(s.targetVelocity, (targetPos - s.lastTargetPosition) / dt, 0.5f);
        s.targetAngularVelocity = Lerp(s.targetAngularVelocity,
                                       RotationError(targetRot, s.lastTargetRotation) / dt, 0.5f);
        Vec3 targetVel = s.targetVelocity;
        Vec3 targetAngVel = s.targetAngularVelocity;
        s.lastTargetPosition = targetPos;
        s.lastTargetRotation = targetRot;

        if (mode_ == RagdollMode::Kinematic) {
            rb->transform().SetPositionAndRotation(targetPos, targetRot);
            continue;
        }
        const btTransform& pose = body->getWorldTransform();
        Vec3 pos = V(pose.getOrigin());
        Quat rot = Q(pose.getRotation());
        Vec3 vel = V(body->getLinearVelocity());
        Vec3 angVel = V(body->getAngularVelocity());

        float kp = muscleSpring_ * muscleW * m.muscleWeight;
        if (kp > 0) {
            float kd = 2.0f * std::sqrt(kp) * muscleDamping;
            Vec3 dw = PdDelta(RotationError(targetRot, rot), angVel - targetAngVel, kp, kd, dt);
            Vec3 alpha = ClampLength(dw / dt, maxAngularAcceleration);
            // Torque through the body's own inertia: the same spring moves a head and a leg
            // alike. The joint's other body takes the reaction, as a real muscle pulls both.
            btVector3 torque = body->getInvInertiaTensorWorld().inverse() * B(alpha);
            body->applyTorque(torque);
            if (s.parent && s.parent->bulletBody() && !s.parent->isKinematic())
                s.parent->bulletBody()->applyTorque(-torque);
        }
        float pw = pinW * m.pinWeight;
        if (pw > 0) {
            float kpp = pinSpring, kdp = 2.0f * std::sqrt(pinSpring);
            Vec3 dv = PdDelta(targetPos - pos, vel - targetVel, kpp, kdp, dt);
            Vec3 accel = ClampLength(dv / dt, maxPinAcceleration) - gravity;
            body->applyCentralForce(B(accel * (rb->mass() * pw)));
        }
        if (limpKp > 0)
            PullTowardLimpPose(i, targetRot, limpKp, dt);
    }
}

void RagdollMaster::PullTowardLimpPose(size_t i, const Quat& targetRot, float kp, float dt) {
    const MuscleState& s = states_[i];
    btRigidBody* body = muscles_[i].rigidbody->bulletBody();
    Quat rot = Q(body->getWorldTransform().getRotation());
    Vec3 angVel = V(body->getAngularVelocity());
    btRigidBody* parentBody = nullptr;
    Vec3 error, relVel;
    if (s.parentMuscle >= 0) {
        const size_t p = static_cast<size_t>(s.parentMuscle);
        Rigidbody* prb = muscles_[p].rigidbody.get();
        Transform* pt = muscles_[p].target.get();
        if (!prb || !pt || !prb->bulletBody() || p >= states_.size())
            return;
        parentBody = prb->bulletBody();
        // The bone's pose relative to its parent bone, carried onto where the parent part is.
        Quat parentTarget = (pt->rotation() * states_[p].rotationOffset).Normalized();
        Quat parentRot = Q(parentBody->getWorldTransform().getRotation());
        Quat want = (parentRot * parentTarget.Inverse() * targetRot).Normalized();
        error = RotationError(want, rot);
        relVel = angVel - V(parentBody->getAngularVelocity());
    } else if (!s.parent) {
        // The root turns only about the vertical, and less the more it is tipped over, so a
        // swing or a somersault keeps its own motion.
        Vec3 f = rot * Vec3::Forward(), ft = targetRot * Vec3::Forward();
        float upright = std::max(0.0f, (rot * Vec3::Up()).y);
        if (upright <= 0 || (f.x * f.x + f.z * f.z) < 1e-4f)
            return;
        float yaw = std::atan2(f.z * ft.x - f.x * ft.z, f.x * ft.x + f.z * ft.z);
        error = {0, yaw * upright, 0};
        relVel = {0, angVel.y, 0};
    } else {
        return;  // hangs on a body that no muscle drives
    }
    float kd = 2.0f * std::sqrt(kp) * muscleDamping;
    Vec3 alpha = ClampLength(PdDelta(error, relVel, kp, kd, dt) / dt, maxAngularAcceleration);
    btVector3 torque = body->getInvInertiaTensorWorld().inverse() * B(alpha);
    body->applyTorque(torque);
    if (parentBody && !parentBody->isStaticOrKinematicObject())
        parentBody->applyTorque(-torque);
}

}  // namespace platform
