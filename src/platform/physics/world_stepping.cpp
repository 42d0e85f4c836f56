// The physics world, stepping: transforms pushed to Bullet, one step, poses pulled back.
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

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

void PhysicsWorld::SyncTransforms() {
    Rebuild();
    PushTransforms(0);
}

// Only what moved since the last push, in the order of a pass over every collider and then
// every body (Bullet's broadphase remembers the order of its updates).
void PhysicsWorld::PushTransforms(float dt) {
    std::sort(movedColliders_.begin(), movedColliders_.end(), ById<Collider>);
    std::sort(movedBodies_.begin(), movedBodies_.end(), ById<Rigidbody>);
    for (Collider* c : movedColliders_) {
        c->watch_.moved = false;
        const Transform& t = c->transform();
        uint64_t v = t.version();
        if (v == c->syncedVersion_)
            continue;
        c->syncedVersion_ = v;
        Vec3 s = t.lossyScale();
        s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        if (!(s == c->builtScale_)) {
            dirtyColliders_.emplace_back(c);
            continue;
        }
        c->object_->setWorldTransform(ColliderPose(*c));
        world_->UpdateAabb(c->object_.get());
    }
    movedColliders_.clear();
    for (Rigidbody* b : movedBodies_) {
        b->watch_.moved = false;
        const Transform& t = b->transform();
        uint64_t v = t.version();
        if (v == b->syncedVersion_)
            continue;
        b->syncedVersion_ = v;
        btRigidBody* body = b->body_.get();
        btTransform pose = bt::Pose(t.position(), t.rotation());
        if (b->isKinematic()) {
            btVector3 moved = pose.getOrigin() - body->getWorldTransform().getOrigin();
            body->setWorldTransform(pose);
            // Bullet derives the kinematic velocity from the last pose; a jump resets it.
            if (dt <= 0 || moved.length() > kTeleportDistance)
                body->setInterpolationWorldTransform(pose);
        } else {
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
        }
        world_->UpdateAabb(body);
    }
    movedBodies_.clear();
    if (!dirtyColliders_.empty())
        Rebuild();
}

void PhysicsWorld::PullTransforms() {
    for (Rigidbody* b : bodies_) {
        btRigidBody* body = b->body_.get();
        if (b->isKinematic() || !body->isActive())
            continue;
        const btTransform& w = body->getWorldTransform();
        b->transform().SetPositionAndRotation(bt::FromBt(w.getOrigin()),
                                              bt::FromBt(w.getRotation()));
    }
    // Writing a parent moves its children: read the versions only after every write.
    for (Rigidbody* b : bodies_)
        if (!b->isKinematic() && b->body_->isActive())
            b->syncedVersion_ = b->transform().version();
}

void PhysicsWorld::Simulate(float dt) {
    Rebuild();
    PushTransforms(dt);
    for (size_t i = 0; i < preStep_.size(); ++i)
        preStep_[i].second(dt);
    // Angular speed caps are per body; Bullet has none of its own.
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic())
            continue;
        btVector3 w = b->body_->getAngularVelocity();
        float max = b->maxAngularVelocity();
        if (w.length2() > max * max)
            b->body_->setAngularVelocity(w * (max / w.length()));
    }
    {
        BulletClock clock(bulletSeconds_);
        world_->stepSimulation(dt, 0, dt);
    }
    ++steps_;
    PullTransforms();
    CollectContacts();
}

}  // namespace platform
