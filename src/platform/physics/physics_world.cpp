/*
 * Owns the Bullet world and tracks the components that live in it. A changed component is queued
 * by MarkDirty and a moved one by its MoveWatch, so the work can be done together later. List and
 * Unlist keep the sorted collider and body lists and attach or detach the watch. The Remove
 * overloads act at once and queue whatever depended on the removed part; a body's joints go before
 * the body itself. Layer and pair rules are applied when Bullet forms pairs, so changing them also
 * means dropping cached pairs.
 */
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

// Broadphase pairs: the layer matrix, and nothing between two things that cannot move.
struct LayerFilter : btOverlapFilterCallback {
    const std::array<LayerMask, 32>* matrix;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // One direction is enough, since IgnoreLayerCollision writes both rows of the matrix.
        if (!((*matrix)[LayerOf(a)] & (1u << LayerOf(b))))
            return false;
        bool dynA = !a->isStaticOrKinematicObject(), dynB = !b->isStaticOrKinematicObject();
        if (dynA || dynB)
            return true;
        // Two static objects never pair, triggers included. A kinematic one against a static or
        // kinematic one passes only if either is a trigger, so that the overlap can be reported.
        if (a->isStaticObject() && b->isStaticObject())
            return false;
        return IsTrigger(a) || IsTrigger(b);
    }
};

namespace {
// Bullet's default pools hold 4,096 manifolds and algorithms, paid in page faults by every
// process that makes a world. A scene of ours touches a few dozen pairs; past the pool Bullet
// allocates each further one on the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get())) {
    matrix_.fill(kAllLayers);
    auto filter = std::make_unique<LayerFilter>();
    filter->matrix = &matrix_;
    filter_ = std::move(filter);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(bt::ToBt(gravity_));
    world_->getSolverInfo().m_numIterations = 10;
}

PhysicsWorld::~PhysicsWorld() {
    // Components remove themselves when destroyed; whatever is left is detached here so the
    // Bullet world never outlives pointers into it.
    while (!colliders_.empty())
        Unlist(*colliders_.back());
    while (!bodies_.empty())
        Unlist(*bodies_.back());
    // Counting down stays valid while removal shrinks the array; constraints go first because they
    // refer to bodies.
    for (int i = world_->getNumConstraints(); i-- > 0;)
        world_->removeConstraint(world_->getConstraint(i));
    for (int i = world_->getNumCollisionObjects(); i-- > 0;)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return *world_;
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().System<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(bt::ToBt(g));
    // Bullet writes the new gravity into active bodies in the call above, so each body's own
    // settings are applied again after it.
    for (Rigidbody* b : bodies_)
        b->ApplyFlags();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    a &= 31;
    b &= 31;
    if (ignore) {
        // Both rows change to keep the matrix symmetric: ignoring 8 and 9 clears bit 9 of row 8
        // and bit 8 of row 9.
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    // Pairs already found stay cached; drop them so the new matrix applies at once.
    auto& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (auto* proxy = objects[i]->getBroadphaseHandle())
            world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !(matrix_[a & 31] & (1u << (b & 31)));
}

int PhysicsWorld::AddPreStepListener(std::function<void(float)> fn) {
    // The number advances with each listener and is not given back on removal, so a stale handle
    // cannot remove a later listener.
    preStep_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}
void PhysicsWorld::RemovePreStepListener(int handle) {
    std::erase_if(preStep_, [handle](auto& p) { return p.first == handle; });
}

// ---- registration ------------------------------------------------------------------

void PhysicsWorld::MarkDirty(Collider& c) {
    // Not checked for duplicates: two changes before the next rebuild leave two entries.
    dirtyColliders_.emplace_back(&c);
}
void PhysicsWorld::MarkDirty(Rigidbody& b) {
    dirtyBodies_.emplace_back(&b);
}
void PhysicsWorld::MarkDirty(ConfigurableJoint& j) {
    dirtyJoints_.emplace_back(&j);
}

// Runs on transform changes; the moved flag lets the owner enter the queue once however often it
// moves, and world is null while unlisted.
void MoveWatch::OnTransformChanged() {
    if (!world || moved)
        return;
    moved = true;
    if (collider)
        world->movedColliders_.push_back(collider);
    else
        world->movedBodies_.push_back(body);
}

// Inserts in ById order, which the binary search in Unlist depends on, and starts with a fresh
// watch. The collider must not be listed already, as nothing here checks.
void PhysicsWorld::List(Collider& c) {
    colliders_.insert(std::upper_bound(colliders_.begin(), colliders_.end(), &c, ById<Collider>),
                      &c);
    c.watch_ = {};
    c.watch_.world = this;
    c.watch_.collider = &c;
    c.transform().AddObserver(c.watch_);
}
void PhysicsWorld::Unlist(Collider& c) {
    if (auto it = std::lower_bound(colliders_.begin(), colliders_.end(), &c, ById<Collider>);
        it != colliders_.end() && *it == &c)
        colliders_.erase(it);
    if (c.watch_.world)
        c.transform().RemoveObserver(c.watch_);
    // The moved queue holds raw pointers, so an entry left behind would dangle once the collider
    // is freed. This must run before the watch is reset, which clears moved.
    if (c.watch_.moved)
        std::erase(movedColliders_, &c);
    c.watch_ = {};
}
void PhysicsWorld::List(Rigidbody& b) {
    bodies_.insert(std::upper_bound(bodies_.begin(), bodies_.end(), &b, ById<Rigidbody>), &b);
    b.watch_ = {};
    b.watch_.world = this;
    b.watch_.body = &b;
    b.transform().AddObserver(b.watch_);
}
void PhysicsWorld::Unlist(Rigidbody& b) {
    if (auto it = std::lower_bound(bodies_.begin(), bodies_.end(), &b, ById<Rigidbody>);
        it != bodies_.end() && *it == &b)
        bodies_.erase(it);
    if (b.watch_.world)
        b.transform().RemoveObserver(b.watch_);
    if (b.watch_.moved)
        std::erase(movedBodies_, &b);
    b.watch_ = {};
}

// Covers a collider with its own object and one held in a body's compound shape; with neither,
// nothing happens, so a repeated call has no effect.
void PhysicsWorld::Remove(Collider& c) {
    if (c.inWorld_) {
        world_->removeCollisionObject(c.object_.get());
        c.inWorld_ = false;
        Unlist(c);
    }
    if (c.body_) {
        // The body's shape still points at this collider's shape: take the body out now and
        // rebuild it without the collider before anything steps.
        Rigidbody* b = c.body_;
        std::erase(b->colliders_, &c);
        if (b->inWorld_) {
            world_->removeRigidBody(b->body_.get());
            b->inWorld_ = false;
            Unlist(*b);
        }
        if (b->compound_)
            b->compound_.reset();
        // The empty shape stands in until the rebuild, so the body keeps no pointer to the
        // compound just freed.
        if (b->body_)
            b->body_->setCollisionShape(b->emptyShape_.get());
        // With the compound gone the other children's indices mean nothing, so they are released
        // as well and only the body is queued.
        for (Collider* other : b->colliders_)
            if (other->body_ == b)
                other->body_ = nullptr, other->childIndex_ = -1;
        b->colliders_.clear();
        MarkDirty(*b);
        c.body_ = nullptr;
        c.childIndex_ = -1;
    }
}

// Leaves the joint with no constraint and no body links, so it can be called again or the joint
// rebuilt. The constraint must leave the Bullet world before it is freed.
void PhysicsWorld::Remove(ConfigurableJoint& j) {
    if (j.constraint_) {
        world_->removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    if (j.ownBody_)
        std::erase(j.ownBody_->joints_, &j);
    if (j.builtConnected_)
        std::erase(j.builtConnected_->joints_, &j);
    j.ownBody_ = nullptr;
    j.builtConnected_ = nullptr;
}

void PhysicsWorld::Remove(Rigidbody& b) {
    // Joints hold the Bullet body: take them out first and rebuild them later.
    auto joints = b.joints_;
    // Works on the copy because Remove erases each joint from b.joints_.
    for (ConfigurableJoint* j : joints) {
        Remove(*j);
        MarkDirty(*j);
    }
    if (b.inWorld_) {
        world_->removeRigidBody(b.body_.get());
        b.inWorld_ = false;
        Unlist(b);
    }
    // Its colliders become static (or join a body above) at the next rebuild.
    for (Collider* c : b.colliders_) {
        if (c->body_ != &b)
            continue;
        c->body_ = nullptr;
        c->childIndex_ = -1;
        if (c->IsAlive())
            MarkDirty(*c);
    }
    b.colliders_.clear();
    if (b.body_)
        b.body_->setCollisionShape(b.emptyShape_.get());
    b.compound_.reset();
    // Colliders below it that were not part of its shape (it had none) re-resolve too.
    if (b.IsAlive() && b.sceneObject().IsAlive()) {
        std::vector<Collider*> below;
        // Colliders not yet registered are left out; OnEnable queues them when their turn comes.
        for (auto* c : b.sceneObject().GetComponentsInChildren<Collider>(true))
            if (c->registered_)
                below.push_back(c);
        for (auto* c : below)
            MarkDirty(*c);
    }
}

void PhysicsWorld::SetIgnoreCollision(Rigidbody& a, Rigidbody& b, bool ignore) {
    SyncTransforms();
    if (!a.body_ || !b.body_)
        return;
    // Bullet keeps ignored objects per object, so the pair is entered on both sides.
    a.body_->setIgnoreCollisionCheck(b.body_.get(), ignore);
    b.body_->setIgnoreCollisionCheck(a.body_.get(), ignore);
    if (ignore) {
        // Drop the cached pair so no stale contact is solved this step.
        for (auto* o : {a.body_.get(), b.body_.get()})
            if (auto* proxy = o->getBroadphaseHandle())
                world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    }
}

}  // namespace platform
