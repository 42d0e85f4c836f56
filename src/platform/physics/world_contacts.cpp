// The physics world, contacts: gathered after a step and delivered once the world is consistent.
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

// The user index says what the user pointer points at, so it is checked before the cast. For a
// body, childIndex is a position in colliders_, which must therefore follow the order of the child
// shapes. An index out of range, such as the -1 of a ray hit without a child, gives the first
// collider.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
    if (!o)
        return nullptr;
    if (o->getUserIndex() == bt::kColliderObject)
        return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == bt::kBodyObject) {
        auto* b = static_cast<Rigidbody*>(o->getUserPointer());
        if (b->colliders_.empty())
            return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(b->colliders_.size()))
            return b->colliders_[0];
        return b->colliders_[childIndex];
    }
    return nullptr;
}

namespace {
// Holds refs, not plain pointers, because the callback of an earlier event may destroy a collider
// that a later one names.
struct PendingEvent {
    Ref<Collider> a, b;
    bool trigger, enter;
    std::vector<ContactPoint> points;  // normals toward a
    Vec3 relVelOfBSeenFromA;
};
Vec3 VelocityOf(Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->velocity() : Vec3{};
}
}  // namespace

// Compares this step's manifolds with touching_. Each pair found gets the new stamp, so a pair
// left with an older one has separated; a pair that stays in touch raises no event. Delivery waits
// until both passes are done, because a callback could change the manifolds or touching_ during
// the walk.
void PhysicsWorld::CollectContacts() {
    ++stamp_;
    std::vector<PendingEvent> events;
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        bool trigger = IsTrigger(oa) || IsTrigger(ob);
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kTouchDistance)
                continue;
            // Resolved for each point, since a body with several colliders can touch with a
            // different one at each.
            Collider* ca = ColliderOf(oa, pt.m_index0);
            Collider* cb = ColliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb)
                continue;
            // Only the key is ordered by id. With ids 7 and 3 the key is {3, 7} while a stays the
            // collider with id 7, so normals toward body 0 still point toward a.
            bool swap = ca->GetInstanceID() > cb->GetInstanceID();
            PairKey key = swap ? PairKey{cb->GetInstanceID(), ca->GetInstanceID()}
                               : PairKey{ca->GetInstanceID(), cb->GetInstanceID()};
            auto it = touching_.find(key);
            if (it != touching_.end()) {
                if (it->second.seen != stamp_)
                    it->second.seen = stamp_;
                continue;
            }
            Touch touch{Ref<Collider>(ca), Ref<Collider>(cb), trigger, stamp_};
            touching_.emplace(key, touch);
            PendingEvent e{Ref<Collider>(ca), Ref<Collider>(cb), trigger, true, {}, {}};
            if (!trigger) {
                for (int q = 0; q < count && q < 4; ++q) {
                    const btManifoldPoint& cp = m->getContactPoint(q);
                    e.points.push_back({bt::FromBt(cp.getPositionWorldOnB()),
                                        bt::FromBt(cp.m_normalWorldOnB), float(cp.getDistance())});
                }
                // With a at rest and b falling at 3 units/s this gives (0, -3, 0).
                e.relVelOfBSeenFromA = VelocityOf(*cb) - VelocityOf(*ca);
            }
            events.push_back(std::move(e));
        }
    }
    // Exits, in key order so that a run always reports them the same way.
    std::vector<PairKey> gone;
    // Erasing inside this loop would invalidate its iterator, so the keys are only gathered here.
    for (auto& [key, touch] : touching_)
        if (touch.seen != stamp_)
            gone.push_back(key);
    std::sort(gone.begin(), gone.end(), [](const PairKey& x, const PairKey& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    for (const PairKey& key : gone) {
        auto it = touching_.find(key);
        // An exit reuses the trigger flag stored at the first touch and carries no points or
        // velocity.
        events.push_back({it->second.a, it->second.b, it->second.trigger, false, {}, {}});
        touching_.erase(it);
    }
    // Callbacks may destroy, move or add anything: the world is consistent from here on.
    for (auto& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b)
            continue;
        if (e.trigger) {
            Deliver(*a, *b, true, e.enter, nullptr);
            // The first callback may have destroyed either collider, so both refs are read again
            // before the other side is told.
            if ((a = e.a.get()) && (b = e.b.get()))
                Deliver(*b, *a, true, e.enter, nullptr);
            continue;
        }
        Collision forA{b,       b->attachedRigidbody(), &b->sceneObject(),
                       nullptr, e.relVelOfBSeenFromA,   {}};
        forA.transform = forA.rigidbody ? &forA.rigidbody->transform() : &b->transform();
        // Manifold normals point from B toward A.
        forA.contacts = e.points;
        Deliver(*a, *b, false, e.enter, &forA);
        if (!(a = e.a.get()) || !(b = e.b.get()))
            continue;
        Collision forB{a,       a->attachedRigidbody(), &a->sceneObject(),
                       nullptr, -e.relVelOfBSeenFromA,  {}};
        forB.transform = forB.rigidbody ? &forB.rigidbody->transform() : &a->transform();
        forB.contacts = e.points;
        // Flipped like the velocity, so b gets the contact from its own side: (0, 1, 0) becomes
        // (0, -1, 0).
        for (auto& cp : forB.contacts)
            cp.normal = -cp.normal;
        Deliver(*b, *a, false, e.enter, &forB);
    }
}

// Reaches the components on the collider's own object, then those on its body's object if that is
// a different one; listing the same object twice would notify it twice. `collision` may be null
// only for triggers.
void PhysicsWorld::Deliver(Collider& self, Collider& other, bool trigger, bool enter,
                           const Collision* collision) {
    SceneObject* objects[2] = {&self.sceneObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->sceneObject() != objects[0])
        objects[1] = &rb->sceneObject();
    Ref<Collider> otherRef(&other);
    for (SceneObject* o : objects) {
        if (!o)
            continue;
        // A snapshot, since a callback may add or remove components and upset a walk over the live
        // list.
        std::vector<Ref<Component>> targets;
        for (auto& c : o->components())
            targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.get();
            if (!c || !c->isActiveAndEnabled() || !otherRef)
                continue;
            if (trigger)
                enter ? c->OnTriggerEnter(other) : c->OnTriggerExit(other);
            else
                enter ? c->OnCollisionEnter(*collision) : c->OnCollisionExit(*collision);
        }
    }
}

}  // namespace platform
