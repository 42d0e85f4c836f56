// The physics world, building: colliders, bodies and joints made in Bullet from the components.
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_internal.h"

namespace platform {

using namespace world_detail;

// Colliders go first, then bodies, then joints, because each stage queues work for the next:
// BuildCollider hands solid colliders to their body, and BuildBody queues joints that have no
// constraint yet. Components that no longer exist come back null from their Ref and are skipped.
void PhysicsWorld::Rebuild() {
    if (dirtyColliders_.empty() && dirtyBodies_.empty() && dirtyJoints_.empty())
        return;
    // A body that changes takes its colliders along (they may move into or out of it).
    for (size_t i = 0; i < dirtyBodies_.size(); ++i)
        if (Rigidbody* b = dirtyBodies_[i].get(); b && b->sceneObject().IsAlive())
            for (auto* c : b->sceneObject().GetComponentsInChildren<Collider>(true))
                if (c->registered_)
                    dirtyColliders_.emplace_back(c);
    auto colliders = std::move(dirtyColliders_);
    dirtyColliders_.clear();
    // A collider may be queued both by itself and through its body; it is built once.
    std::vector<Collider*> seen;
    for (auto& ref : colliders)
        if (Collider* c = ref.get(); c && std::find(seen.begin(), seen.end(), c) == seen.end()) {
            seen.push_back(c);
            BuildCollider(*c);
        }
    // A body that gives a collider to another (BuildBody) rebuilds without it in a later pass
    // here, before anything steps; a body never takes a collider back, so this ends.
    for (int pass = 0; pass < 4 && !dirtyBodies_.empty(); ++pass) {
        // The list is moved out because BuildBody can mark further bodies dirty during the loop.
        // Those wait for the next pass or, after the fourth, for the next Rebuild.
        auto bodies = std::move(dirtyBodies_);
        dirtyBodies_.clear();
        std::vector<Rigidbody*> done;
        for (auto& ref : bodies)
            if (Rigidbody* b = ref.get();
                b && std::find(done.begin(), done.end(), b) == done.end()) {
                done.push_back(b);
                BuildBody(*b);
            }
    }
    // BuildJoint queues a joint again while its connected body is not in the world. Looping over
    // the local list leaves such joints for the next Rebuild and keeps the iteration valid.
    auto joints = std::move(dirtyJoints_);
    dirtyJoints_.clear();
    for (auto& ref : joints)
        if (ConfigurableJoint* j = ref.get())
            BuildJoint(*j);
}

// Ends in one of three ways: a disabled collider is removed, a solid one on a body is left to
// BuildBody, and a trigger, character or collider without a body gets a collision object of its
// own.
void PhysicsWorld::BuildCollider(Collider& c) {
    bool character = dynamic_cast<CharacterController*>(&c) != nullptr;
    Rigidbody* rb = character ? nullptr : c.attachedRigidbody();
    if (!c.isActiveAndEnabled()) {
        Remove(c);
        return;
    }
    if (!c.isTrigger() && rb && !character) {
        // Part of the body's shape: the body rebuilds and takes it in.
        if (c.inWorld_) {
            // It may have had its own object until now, for example as a trigger; left in the
            // world, it would collide a second time beside the body.
            world_->removeCollisionObject(c.object_.get());
            c.inWorld_ = false;
            Unlist(c);
        }
        dirtyBodies_.emplace_back(rb);
        return;
    }
    if (c.body_)
        Remove(c);  // it was in a body's shape and no longer is
    Vec3 scale = c.transform().lossyScale();
    // A mirrored object has negative scale, but a shape needs positive sizes: (-2, 1, 1) becomes
    // (2, 1, 1).
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    if (c.inWorld_) {
        world_->removeCollisionObject(c.object_.get());
        c.inWorld_ = false;
        Unlist(c);
    }
    c.shape_ = c.MakeShape(scale);
    c.builtScale_ = scale;
    if (!c.object_)
        c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c.object_.get();
    o->setCollisionShape(c.shape_.get());
    int flags = 0;
    // A body found at this point means a trigger on that body. It follows its transform, as a
    // character does, so it is kinematic and not static.
    if (rb || character)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Bullet skips pairs in which both objects are asleep, so a moving trigger or character must
    // never fall asleep.
    if (rb || character)
        o->setActivationState(DISABLE_DEACTIVATION);
    o->setUserPointer(&c);
    // The user pointer is a Collider here but a Rigidbody in BuildBody; this index tells which
    // type to cast it to.
    o->setUserIndex(bt::kColliderObject);
    o->setUserIndex2(c.sceneObject().layer());
    o->setWorldTransform(ColliderPose(c));
    world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.inWorld_ = true;
    // Records the transform version this pose came from, so that only later moves count as
    // changes.
    c.syncedVersion_ = c.transform().version();
    List(c);
}

// Rebuilds the shape, mass and pose but keeps an existing btRigidBody, so constraints that refer
// to it stay attached to the same object. The body leaves the world first, as its shape and mass
// must not change while Bullet is using them.
void PhysicsWorld::BuildBody(Rigidbody& b) {
    if (b.inWorld_) {
        world_->removeRigidBody(b.body_.get());
        b.inWorld_ = false;
        Unlist(b);
    }
    // Another body may have claimed a collider since the last build, so only those still pointing
    // here are released.
    for (Collider* c : b.colliders_)
        if (c->body_ == &b)
            c->body_ = nullptr, c->childIndex_ = -1;
    b.colliders_.clear();
    if (!b.isActiveAndEnabled())
        return;

    Transform& t = b.transform();
    std::vector<Collider*> parts;
    CollectColliders(t, b, parts);
    // Bullet needs a shape even for a body without colliders.
    if (!b.emptyShape_)
        b.emptyShape_ = std::make_unique<btEmptyShape>();

    Vec3 pos = t.position();
    Quat rot = t.rotation();
    Quat inv = rot.Inverse();
    btCollisionShape* shape = b.emptyShape_.get();
    b.compound_.reset();
    for (Collider* c : parts) {
        if (c->inWorld_) {
            world_->removeCollisionObject(c->object_.get());
            c->inWorld_ = false;
            Unlist(*c);
        }
        if (c->body_ && c->body_ != &b) {
            // It moved here from another body, which rebuilds without it; until then that
            // body's shapesInUse_ keeps the old shape alive.
            std::erase(c->body_->colliders_, c);
            MarkDirty(*c->body_);
        }
        Vec3 s = c->transform().lossyScale();
        s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        c->shape_ = c->MakeShape(s);
        c->builtScale_ = s;
        c->body_ = &b;
    }
    // A lone collider on the body's own object with no centre offset needs no local pose, so its
    // shape is used directly without a compound around it.
    bool single = parts.size() == 1 && &parts[0]->transform() == &t && parts[0]->center() == Vec3{};
    if (single) {
        shape = parts[0]->shape_.get();
        parts[0]->childIndex_ = 0;
    } else if (!parts.empty()) {
        b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i) {
            Collider* c = parts[i];
            // Child poses are relative to the body and carry no scale, which is already in the
            // shape. With the body at (10, 0, 0) turned 180 degrees about y, a collider centre at
            // (12, 1, 0) gets the local position (-2, 1, 0).
            Vec3 cp = c->transform().TransformPoint(c->center());
            btTransform local =
                bt::Pose(inv * (cp - pos), (inv * c->transform().rotation()).Normalized());
            b.compound_->addChildShape(local, c->shape_.get());
            // The index is the same in the compound and in colliders_, so a child index reported
            // by Bullet leads back to its collider.
            c->childIndex_ = static_cast<int>(i);
        }
        shape = b.compound_.get();
    }
    b.colliders_ = parts;
    b.shapesInUse_.clear();
    for (Collider* c : parts)
        b.shapesInUse_.push_back(c->shape_);

    float mass = b.isKinematic() ? 0.0f : b.mass();
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        // An empty shape has no extent to derive inertia from. A mass of 5 gets 0.5 on each axis,
        // so torque can still turn the body.
        if (parts.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    b.inertia_ = bt::FromBt(inertia);
    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body_ = std::make_unique<btRigidBody>(info);
    } else {
        b.body_->setCollisionShape(shape);
        b.body_->setMassProps(mass, inertia);
        b.body_->updateInertiaTensor();
    }
    btRigidBody* body = b.body_.get();
    // Bullet marks a body static when its mass is 0, which kinematic bodies have, so the flags are
    // corrected after the mass is set.
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    // Keeps Bullet from giving this body the world's gravity, which would override the useGravity
    // choice made in ApplyFlags.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setActivationState(b.isKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body->setUserPointer(&b);
    body->setUserIndex(bt::kBodyObject);
    body->setUserIndex2(b.sceneObject().layer());
    btTransform pose = bt::Pose(pos, rot);
    body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two poses;
    // setting both keeps a rebuild from looking like a sudden motion.
    body->setInterpolationWorldTransform(pose);
    body->setFriction(0.6f);
    body->setRollingFriction(0.0f);
    // The explicit group and mask matter: by default Bullet sorts kinematic bodies into a group
    // that ignores static and other kinematic ones.
    world_->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld_ = true;
    b.ApplyFlags();
    b.syncedVersion_ = t.version();
    List(b);
    // Joints on this object wait for their body; build them now that it exists.
    for (auto* j : b.sceneObject().GetComponents<ConfigurableJoint>())
        if (!j->constraint_ && j->registered_)
            dirtyJoints_.emplace_back(j);
    for (ConfigurableJoint* j : b.joints_)
        if (!j->constraint_ && j->registered_)
            dirtyJoints_.emplace_back(j);
}

namespace {
// Builds the joint's axes at right angles, x along `axis` and y from the part of `secondary`
// perpendicular to it. Axis (1, 0, 0) with secondary (1, 1, 0) gives y = (0, 1, 0) and z = (0, 0,
// 1).
btMatrix3x3 JointBasis(Vec3 axis, Vec3 secondary) {
    Vec3 x = axis.Normalized();
    if (x.LengthSquared() < 1e-9f)
        x = Vec3::Right();
    Vec3 y = secondary - x * Dot(secondary, x);
    y = y.Normalized();
    if (y.LengthSquared() < 1e-9f)
        y = std::fabs(x.y) < 0.9f ? Cross(Cross(x, Vec3::Up()), x).Normalized() : Vec3::Forward();
    Vec3 z = Cross(x, y);
    // The constructor takes rows, so the axes end up as the columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
// Axes 0 to 2 are linear, 3 to 5 angular in radians. Equal limits lock an axis.
void Limit(btGeneric6DofSpring2Constraint& c, int axis, JointMotion m, float lo, float hi) {
    if (m == JointMotion::Locked)
        c.setLimit(axis, 0, 0);
    else if (m == JointMotion::Limited)
        c.setLimit(axis, lo, hi);
    else
        c.setLimit(axis, 1, -1);  // lower above upper: free
}
}  // namespace

void PhysicsWorld::BuildJoint(ConfigurableJoint& j) {
    // Every build starts from nothing, so a changed joint never leaves its old constraint behind.
    Remove(j);
    if (!j.isActiveAndEnabled())
        return;
    Rigidbody* own = j.GetComponent<Rigidbody>();
    if (!own || !own->inWorld_)
        return;  // built when the body is
    Rigidbody* other = j.connected_.get();
    if (other && (!other->isActiveAndEnabled() || !other->inWorld_)) {
        // Waits for the connected body; it asks for its joints when it is built.
        other->joints_.push_back(&j);
        j.builtConnected_ = other;
        dirtyJoints_.emplace_back(&j);
        return;
    }
    const Transform& t = j.transform();
    Vec3 anchorWorld = t.TransformPoint(j.anchor);
    Quat ownRot = t.rotation();
    btMatrix3x3 basis = JointBasis(j.axis, j.secondaryAxis);
    // The anchor goes through world space and back by rotation and position only, because a Bullet
    // body's frame has no scale.
    btTransform frameA(basis, bt::ToBt(ownRot.Inverse() * (anchorWorld - t.position())));
    btTransform frameB;
    btQuaternion frameWorldRot = bt::ToBt(ownRot) * frameA.getRotation();
    if (other) {
        // The connected side is captured once and reused by later builds, so a rebuild does not
        // take a displaced pose as the new rest pose. With the other body unrotated at (0, -1, 0)
        // and the anchor at the world origin, the stored anchor is (0, 1, 0).
        if (!j.connectedAnchorValid_) {
            const Transform& ot = other->transform();
            j.connectedAnchor_ = ot.rotation().Inverse() * (anchorWorld - ot.position());
            j.connectedFrameRotation_ = (ot.rotation().Inverse() * ownRot).Normalized();
            j.connectedAnchorValid_ = true;
        }
        frameB = btTransform(bt::ToBt(j.connectedFrameRotation_) * frameA.getRotation(),
                             bt::ToBt(j.connectedAnchor_));
    } else {
        // Bullet's fixed body stands at the world origin, so its frame is given in world space.
        frameB = btTransform(frameWorldRot, bt::ToBt(anchorWorld));
    }
    btRigidBody& bodyB = other ? *other->body_ : btTypedConstraint::getFixedBody();
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*own->body_, bodyB, frameA, frameB);
    Limit(*c, 0, j.xMotion, -j.linearLimit, j.linearLimit);
    Limit(*c, 1, j.yMotion, -j.linearLimit, j.linearLimit);
    Limit(*c, 2, j.zMotion, -j.linearLimit, j.linearLimit);
    Limit(*c, 3, j.angularXMotion, j.lowAngularXLimit * kDeg2Rad, j.highAngularXLimit * kDeg2Rad);
    Limit(*c, 4, j.angularYMotion, -j.angularYLimit * kDeg2Rad, j.angularYLimit * kDeg2Rad);
    Limit(*c, 5, j.angularZMotion, -j.angularZLimit * kDeg2Rad, j.angularZLimit * kDeg2Rad);
    // The second argument switches collision between the two bodies off, hence the negation.
    world_->addConstraint(c.get(), !j.enableCollision);
    // The world holds only a raw pointer; moving the unique_ptr keeps the address, and the joint
    // owns the constraint from here on.
    j.constraint_ = std::move(c);
    j.ownBody_ = own;
    own->joints_.push_back(&j);
    if (other) {
        other->joints_.push_back(&j);
        j.builtConnected_ = other;
    }
    // A sleeping body would not react to its new joint until something else woke it.
    own->body_->activate(true);
}

}  // namespace platform
