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

namespace platform {

namespace {

// A contact point counts as touching up to this separation (Bullet keeps points a little
// beyond the surface for stable stacking).
constexpr float kTouchDistance = 0.01f;
// A kinematic body that moves farther than this in one step was placed, not moved: it gets
// no velocity, so it does not fling what it touches or holds.
constexpr float kTeleportDistance = 1.0f;

bool IsTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

int LayerOf(const btCollisionObject* o) {
    return o->getUserIndex2() & 31;
}

void CollectColliders(Transform& t, Transform& root, std::vector<Collider*>& out) {
    if (&t != &root)
        if (auto* rb = t.sceneObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return;
    for (auto* c : t.sceneObject().GetComponents<Collider>())
        if (c->isActiveAndEnabled() && !c->isTrigger() && !dynamic_cast<CharacterController*>(c))
            out.push_back(c);
    for (Transform* child : t.children())
        CollectColliders(*child, root, out);
}

btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return bt::Pose(t.TransformPoint(c.center()), t.rotation());
}

}  // namespace

// Broadphase pairs: the layer matrix, and nothing between two things that cannot move.
struct LayerFilter : btOverlapFilterCallback {
    const std::array<LayerMask, 32>* matrix;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!((*matrix)[LayerOf(a)] & (1u << LayerOf(b))))
            return false;
        bool dynA = !a->isStaticOrKinematicObject(), dynB = !b->isStaticOrKinematicObject();
        if (dynA || dynB)
            return true;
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
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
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
    for (int i = world_->getNumConstraints(); i-- > 0;)
        world_->removeConstraint(world_->getConstraint(i));
    for (int i = world_->getNumCollisionObjects(); i-- > 0;)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().System<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(bt::ToBt(g));
    for (Rigidbody* b : bodies_)
        b->ApplyFlags();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    a &= 31;
    b &= 31;
    if (ignore) {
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
    preStep_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}
void PhysicsWorld::RemovePreStepListener(int handle) {
    std::erase_if(preStep_, [handle](auto& p) { return p.first == handle; });
}

// ---- registration ------------------------------------------------------------------

void PhysicsWorld::MarkDirty(Collider& c) {
    dirtyColliders_.emplace_back(&c);
}
void PhysicsWorld::MarkDirty(Rigidbody& b) {
    dirtyBodies_.emplace_back(&b);
}
void PhysicsWorld::MarkDirty(ConfigurableJoint& j) {
    dirtyJoints_.emplace_back(&j);
}

namespace {
template <class T>
bool ById(const T* a, const T* b) {
    return a->GetInstanceID() < b->GetInstanceID();
}
}  // namespace

void MoveWatch::OnTransformChanged() {
    if (!world || moved)
        return;
    moved = true;
    if (collider)
        world->movedColliders_.push_back(collider);
    else
        world->movedBodies_.push_back(body);
}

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
        if (b->body_)
            b->body_->setCollisionShape(b->emptyShape_.get());
        for (Collider* other : b->colliders_)
            other->body_ = nullptr, other->childIndex_ = -1;
        b->colliders_.clear();
        MarkDirty(*b);
        c.body_ = nullptr;
        c.childIndex_ = -1;
    }
}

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
    a.body_->setIgnoreCollisionCheck(b.body_.get(), ignore);
    b.body_->setIgnoreCollisionCheck(a.body_.get(), ignore);
    if (ignore) {
        // Drop the cached pair so no stale contact is solved this step.
        for (auto* o : {a.body_.get(), b.body_.get()})
            if (auto* proxy = o->getBroadphaseHandle())
                world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    }
}

// ---- building ----------------------------------------------------------------------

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
    std::vector<Collider*> seen;
    for (auto& ref : colliders)
        if (Collider* c = ref.get(); c && std::find(seen.begin(), seen.end(), c) == seen.end()) {
            seen.push_back(c);
            BuildCollider(*c);
        }
    auto bodies = std::move(dirtyBodies_);
    dirtyBodies_.clear();
    std::vector<Rigidbody*> done;
    for (auto& ref : bodies)
        if (Rigidbody* b = ref.get(); b && std::find(done.begin(), done.end(), b) == done.end()) {
            done.push_back(b);
            BuildBody(*b);
        }
    auto joints = std::move(dirtyJoints_);
    dirtyJoints_.clear();
    for (auto& ref : joints)
        if (ConfigurableJoint* j = ref.get())
            BuildJoint(*j);
}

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
    if (rb || character)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    if (rb || character)
        o->setActivationState(DISABLE_DEACTIVATION);
    o->setUserPointer(&c);
    o->setUserIndex(bt::kColliderObject);
    o->setUserIndex2(c.sceneObject().layer());
    o->setWorldTransform(ColliderPose(c));
    world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.inWorld_ = true;
    c.syncedVersion_ = c.transform().version();
    List(c);
}

void PhysicsWorld::BuildBody(Rigidbody& b) {
    if (b.inWorld_) {
        world_->removeRigidBody(b.body_.get());
        b.inWorld_ = false;
        Unlist(b);
    }
    for (Collider* c : b.colliders_)
        c->body_ = nullptr, c->childIndex_ = -1;
    b.colliders_.clear();
    if (!b.isActiveAndEnabled())
        return;

    Transform& t = b.transform();
    std::vector<Collider*> parts;
    CollectColliders(t, t, parts);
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
        Vec3 s = c->transform().lossyScale();
        s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        c->shape_ = c->MakeShape(s);
        c->builtScale_ = s;
        c->body_ = &b;
    }
    bool single = parts.size() == 1 && &parts[0]->transform() == &t && parts[0]->center() == Vec3{};
    if (single) {
        shape = parts[0]->shape_.get();
        parts[0]->childIndex_ = 0;
    } else if (!parts.empty()) {
        b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i) {
            Collider* c = parts[i];
            Vec3 cp = c->transform().TransformPoint(c->center());
            btTransform local =
                bt::Pose(inv * (cp - pos), (inv * c->transform().rotation()).Normalized());
            b.compound_->addChildShape(local, c->shape_.get());
            c->childIndex_ = static_cast<int>(i);
        }
        shape = b.compound_.get();
    }
    b.colliders_ = parts;

    float mass = b.isKinematic() ? 0.0f : b.mass();
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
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
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setActivationState(b.isKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body->setUserPointer(&b);
    body->setUserIndex(bt::kBodyObject);
    body->setUserIndex2(b.sceneObject().layer());
    btTransform pose = bt::Pose(pos, rot);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setFriction(0.6f);
    body->setRollingFriction(0.0f);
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
btMatrix3x3 JointBasis(Vec3 axis, Vec3 secondary) {
    Vec3 x = axis.Normalized();
    if (x.LengthSquared() < 1e-9f)
        x = Vec3::Right();
    Vec3 y = secondary - x * Dot(secondary, x);
    y = y.Normalized();
    if (y.LengthSquared() < 1e-9f)
        y = std::fabs(x.y) < 0.9f ? Cross(Cross(x, Vec3::Up()), x).Normalized() : Vec3::Forward();
    Vec3 z = Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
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
    btTransform frameA(basis, bt::ToBt(ownRot.Inverse() * (anchorWorld - t.position())));
    btTransform frameB;
    btQuaternion frameWorldRot = bt::ToBt(ownRot) * frameA.getRotation();
    if (other) {
        if (!j.connectedAnchorValid_) {
            const Transform& ot = other->transform();
            j.connectedAnchor_ = ot.rotation().Inverse() * (anchorWorld - ot.position());
            j.connectedFrameRotation_ = (ot.rotation().Inverse() * ownRot).Normalized();
            j.connectedAnchorValid_ = true;
        }
        frameB = btTransform(bt::ToBt(j.connectedFrameRotation_) * frameA.getRotation(),
                             bt::ToBt(j.connectedAnchor_));
    } else {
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
    world_->addConstraint(c.get(), !j.enableCollision);
    j.constraint_ = std::move(c);
    j.ownBody_ = own;
    own->joints_.push_back(&j);
    if (other) {
        other->joints_.push_back(&j);
        j.builtConnected_ = other;
    }
    own->body_->activate(true);
}

// ---- stepping ----------------------------------------------------------------------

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
        world_->updateSingleAabb(c->object_.get());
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
        world_->updateSingleAabb(body);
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
    auto start = std::chrono::steady_clock::now();
    world_->stepSimulation(dt, 0, dt);
    bulletSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++steps_;
    PullTransforms();
    CollectContacts();
}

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
            Collider* ca = ColliderOf(oa, pt.m_index0);
            Collider* cb = ColliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb)
                continue;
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
                e.relVelOfBSeenFromA = VelocityOf(*cb) - VelocityOf(*ca);
            }
            events.push_back(std::move(e));
        }
    }
    // Exits, in key order so that a run always reports them the same way.
    std::vector<PairKey> gone;
    for (auto& [key, touch] : touching_)
        if (touch.seen != stamp_)
            gone.push_back(key);
    std::sort(gone.begin(), gone.end(), [](const PairKey& x, const PairKey& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    for (const PairKey& key : gone) {
        auto it = touching_.find(key);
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
        for (auto& cp : forB.contacts)
            cp.normal = -cp.normal;
        Deliver(*b, *a, false, e.enter, &forB);
    }
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, bool trigger, bool enter,
                           const Collision* collision) {
    SceneObject* objects[2] = {&self.sceneObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->sceneObject() != objects[0])
        objects[1] = &rb->sceneObject();
    Ref<Collider> otherRef(&other);
    for (SceneObject* o : objects) {
        if (!o)
            continue;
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

// ---- queries -----------------------------------------------------------------------

namespace {
struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};
}  // namespace

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                std::vector<Collider*>& out, QueryTriggers triggers) {
    Rebuild();
    if (radius < 0)
        return 0;
    std::vector<const btCollisionObject*> candidates;
    AabbCollector cb;
    cb.out = &candidates;
    btVector3 r(radius, radius, radius);
    broadphase_->aabbTest(bt::ToBt(center) - r, bt::ToBt(center) + r, cb);
    scratch_.clear();
    auto consider = [&](Collider* c) {
        if (!c || !c->isActiveAndEnabled())
            return;
        if (!(mask & (1u << (c->sceneObject().layer() & 31))))
            return;
        if (triggers == QueryTriggers::Ignore && c->isTrigger())
            return;
        if ((c->ClosestPoint(center) - center).LengthSquared() <= radius * radius)
            scratch_.push_back(c);
    };
    for (const btCollisionObject* o : candidates) {
        if (o->getUserIndex() == bt::kColliderObject)
            consider(static_cast<Collider*>(o->getUserPointer()));
        else if (o->getUserIndex() == bt::kBodyObject)
            for (Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->colliders_)
                consider(c);
    }
    std::sort(scratch_.begin(), scratch_.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    out.insert(out.end(), scratch_.begin(), scratch_.end());
    return static_cast<int>(scratch_.size());
}

namespace {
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
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};
}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, QueryTriggers triggers) {
    Rebuild();
    Vec3 d = direction.Normalized();
    if (d.LengthSquared() == 0 || maxDistance <= 0)
        return false;
    btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + d * maxDistance);
    RayFilter cb(from, to);
    cb.mask = mask;
    cb.ignoreTriggers = triggers == QueryTriggers::Ignore;
    world_->rayTest(from, to, cb);
    if (!cb.hasHit())
        return false;
    hit.collider = ColliderOf(cb.m_collisionObject, cb.child);
    hit.point = bt::FromBt(cb.m_hitPointWorld);
    hit.normal = bt::FromBt(cb.m_hitNormalWorld).Normalized();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit.collider != nullptr;
}

}  // namespace platform
