// The physics world, queries: sphere overlaps and raycasts.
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

namespace {
// Gathers the object behind each proxy whose box overlaps; returning true keeps the walk going.
// `out` must be set before the test runs.
struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};
}  // namespace

// Narrows in two stages: the broadphase finds boxes near the sphere, then each collider's closest
// point decides. Results are appended to `out` without clearing it, and the return value counts
// only those added. A negative radius finds nothing, while zero still tests the single point.
int PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                std::vector<Collider*>& out, QueryTriggers triggers) {
    Rebuild();
    if (radius < 0)
        return 0;
    candidates_.clear();
    AabbCollector cb;
    cb.out = &candidates_;
    btVector3 r(radius, radius, radius);
    {
        BulletClock clock(querySeconds_);
        // The box reaches farther than the sphere: at radius 2 its corner is about 3.46 from the
        // center, hence the exact test below.
        broadphase_->aabbTest(bt::ToBt(center) - r, bt::ToBt(center) + r, cb);
    }
    scratch_.clear();
    auto consider = [&](Collider* c) {
        if (!c || !c->isActiveAndEnabled())
            return;
        if (!(mask & (1u << (c->sceneObject().layer() & 31))))
            return;
        if (triggers == QueryTriggers::Ignore && c->isTrigger())
            return;
        // Squared lengths avoid a root, and the surface itself counts: at radius 2, a point 2 away
        // gives 4 <= 4.
        if ((c->ClosestPoint(center) - center).LengthSquared() <= radius * radius)
            scratch_.push_back(c);
    };
    // A body's box covers all its colliders, so each of them has to pass the test by itself.
    for (const btCollisionObject* o : candidates_) {
        if (o->getUserIndex() == bt::kColliderObject)
            consider(static_cast<Collider*>(o->getUserPointer()));
        else if (o->getUserIndex() == bt::kBodyObject)
            for (Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->colliders_)
                consider(c);
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first; it also makes
    // the result independent of broadphase order.
    std::sort(scratch_.begin(), scratch_.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    out.insert(out.end(), scratch_.begin(), scratch_.end());
    return static_cast<int>(scratch_.size());
}

namespace {
// `mask` and `ignoreTriggers` have no defaults and must be set before the ray test.
struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    LayerMask mask;
    bool ignoreTriggers;
    int child = -1;
    RayFilter(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!(mask & (1u << LayerOf(o))))
            return false;
        if (ignoreTriggers && IsTrigger(o))
            return false;
        return o->getUserIndex() == bt::kColliderObject || o->getUserIndex() == bt::kBodyObject;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet passes the child's index as the triangle index; ColliderOf
        // needs it to pick the collider.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};
}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, QueryTriggers triggers) {
    Rebuild();
    // Unit length makes maxDistance a world distance: direction (0, -2, 0) with 10 ends 10 below
    // the origin, and a hit fraction of 0.25 then means 2.5.
    Vec3 d = direction.Normalized();
    if (d.LengthSquared() == 0 || maxDistance <= 0)
        return false;
    btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + d * maxDistance);
    RayFilter cb(from, to);
    cb.mask = mask;
    cb.ignoreTriggers = triggers == QueryTriggers::Ignore;
    {
        BulletClock clock(querySeconds_);
        world_->rayTest(from, to, cb);
    }
    if (!cb.hasHit())
        return false;
    hit.collider = ColliderOf(cb.m_collisionObject, cb.child);
    hit.point = bt::FromBt(cb.m_hitPointWorld);
    hit.normal = bt::FromBt(cb.m_hitNormalWorld).Normalized();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    // A body without colliders gives no collider, so this can return false with the other fields
    // of `hit` already written.
    return hit.collider != nullptr;
}

}  // namespace platform
