/*
 * Moves an upright capsule by a requested displacement, using Bullet only for queries. Move syncs
 * the world with the transforms, pushes the capsule out of overlaps with contact tests, then
 * sweeps it along the motion and slides what is left along each surface hit. Both query callbacks
 * share the filter in Blocks, so the two phases agree on what is solid. The final position goes to
 * the collision object and the transform together.
 */
#include "platform/physics/character_controller.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_internal.h"

namespace platform {

namespace {

// What the capsule slides against: solid things its layer collides with, never itself.
bool Blocks(const btCollisionObject* self, const btCollisionObject* o, LayerMask mask) {
    if (o == self)
        return false;
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
        return false;
    return (mask & (1u << (o->getUserIndex2() & 31))) != 0;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    LayerMask mask;
    btVector3 dir;
    SweepCallback(const btCollisionObject* s, LayerMask m, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(s), mask(m), dir(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(self, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    // A rejected hit returns before the base class records it, so m_closestHitFraction keeps its
    // value and a surface farther along can still be found.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // A surface the capsule moves away from (it starts touching it) does not stop it.
        if (n.dot(dir) >= 0)
            return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    LayerMask mask;
    btVector3 push{0, 0, 0};
    float deepest = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(self, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = float(cp.getDistance());
        // Distances are negative in overlap. With deepest at 0.02, a contact at -0.01 is skipped
        // and one at -0.05 replaces it.
        if (d >= -1e-4f || -d <= deepest)
            return 0;
        deepest = -d;
        // The normal points from B toward A.
        btVector3 n = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push = n * -d;
        return 0;
    }
};

}  // namespace

CharacterController::CharacterController() = default;

uint32_t CharacterController::Move(Vec3 motion) {
    if (!isActiveAndEnabled())
        return CollidedNone;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncTransforms();
    if (!object_ || !inWorld_)
        return CollidedNone;
    auto* shape = static_cast<btConvexShape*>(shape_.get());
    btCollisionWorld& cw = world.bullet();
    LayerMask mask = world.CollisionMask(sceneObject().layer());
    Transform& t = transform();
    // World-space step from the transform's origin to the capsule centre; the loops below work on
    // the centre and this is subtracted at the end.
    Vec3 offset = t.TransformPoint(center_) - t.position();
    Vec3 start = t.position() + offset;
    Vec3 pos = start;
    btQuaternion upright(0, 0, 0, 1);

    // Out of anything it was placed into, deepest contact first.
    for (int i = 0; i < 4; ++i) {
        object_->setWorldTransform(btTransform(upright, bt::ToBt(pos)));
        PenetrationCallback pen;
        pen.self = object_.get();
        pen.mask = mask;
        {
            world_detail::BulletClock clock(world.querySeconds_);
            cw.contactTest(object_.get(), pen);
        }
        if (pen.deepest <= 0)
            break;
        pos += bt::FromBt(pen.push);
    }

    uint32_t flags = CollidedNone;
    // The y of a unit normal is the cosine of the slope: at a limit of 45 this is 0.707, so a
    // 30-degree ramp (0.866) counts as ground.
    float cosSlope = std::cos(slopeLimit * kDeg2Rad);
    Vec3 remaining = motion;
    grounded_ = false;
    // Motion left after the fourth sweep is dropped. The length test also keeps the division by
    // len away from zero.
    for (int iter = 0; iter < 4 && remaining.LengthSquared() > 1e-12f; ++iter) {
        btVector3 from = bt::ToBt(pos), to = bt::ToBt(pos + remaining);
        SweepCallback cb(object_.get(), mask, from, to);
        {
            world_detail::BulletClock clock(world.querySeconds_);
            cw.convexSweepTest(shape, btTransform(upright, from), btTransform(upright, to), cb);
        }
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        float len = remaining.Length();
        Vec3 dir = remaining / len;
        Vec3 n = bt::FromBt(cb.m_hitNormalWorld).Normalized();
        // Stop `skinWidth` short of the surface, measured along its normal.
        float reach = len * float(cb.m_closestHitFraction);
        // Backing off by skinWidth / approach along the path leaves skinWidth along the normal:
        // with approach 0.5, a 0.08 gap takes 0.16 of travel. The 0.05 floor limits this to 20
        // skin widths at grazing angles.
        float approach = std::max(-Dot(dir, n), 0.05f);
        float travel = std::max(0.0f, reach - skinWidth / approach);
        pos += dir * travel;
        if (n.y >= cosSlope) {
            flags |= CollidedBelow;
            grounded_ = true;
        } else if (n.y < -0.7f) {
            flags |= CollidedAbove;
        } else {
            flags |= CollidedSides;
        }
        // What is left slides along the surface.
        Vec3 rest = remaining - dir * travel;
        float into = Dot(rest, n);
        // Only the part heading into the surface is removed: a rest of (1, -1, 0) on flat ground
        // has into = -1 and becomes (1, 0, 0).
        remaining = into < 0 ? rest - n * into : rest;
    }
    object_->setWorldTransform(btTransform(upright, bt::ToBt(pos)));
    world.world_->UpdateAabb(object_.get());
    t.SetPosition(pos - offset);
    syncedVersion_ = t.version();
    float dt = Time::deltaTime();
    // start was taken before the push-out, so that displacement counts too; a zero frame time
    // gives zero velocity.
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3{};
    return flags;
}

}  // namespace platform
