/*
 * Keeps a list of the objects that still need their bounds refreshed, and both step hooks walk
 * that list instead of the whole world. Adding or removing an object marks the list stale, and the
 * next hook to run rebuilds it. updateAabbs refreshes first, then rebalances if asked, and parks
 * static objects last. Unparking reverses this before bounds change or an object leaves, and the
 * mark in the third user index tells the two states apart.
 */
#include "platform/physics/bullet_world.h"

#include <algorithm>

namespace platform {

namespace {
// Marks a parked object in its third user index, which nothing else of ours uses.
constexpr int kParked = 1;

btDbvtProxy* ProxyOf(btCollisionObject* o) {
    // The cast holds because the constructor accepts only a btDbvtBroadphase, whose handles are
    // btDbvtProxy.
    return static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
}
const btDbvtProxy* ProxyOf(const btCollisionObject* o) {
    return static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
}
}  // namespace

BulletWorld::BulletWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                         btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(broadphase) {}

BulletWorld::~BulletWorld() {
    // Bullet's own teardown unlinks every proxy from its staging list.
    for (int i = 0; i < m_collisionObjects.size(); ++i)
        Unpark(m_collisionObjects[i]);
}

bool BulletWorld::Parkable(const btCollisionObject* o) {
    // Proxies at STAGECOUNT belong to Bullet's fixed set rather than the dynamic one, so they are
    // not parked.
    return o->isStaticObject() && !o->isKinematicObject() && ProxyOf(o) != nullptr &&
           ProxyOf(o)->stage != btDbvtBroadphase::STAGECOUNT;
}

bool BulletWorld::IsParked(const btCollisionObject* o) const {
    return o->getUserIndex3() == kParked;
}

void BulletWorld::Park(btCollisionObject* o) {
    btDbvtProxy* p = ProxyOf(o);
    // A reference to the list head, so that taking out the first proxy updates the broadphase's
    // own root.
    btDbvtProxy*& list = broadphase_->m_stageRoots[p->stage];
    if (p->links[0])
        p->links[0]->links[1] = p->links[1];
    else
        list = p->links[1];
    if (p->links[1])
        p->links[1]->links[0] = p->links[0];
    // With both links null, Bullet's own unlinking would take this proxy for the only entry and
    // empty the stage's list. Unpark must therefore run before Bullet updates or removes the
    // object.
    p->links[0] = p->links[1] = nullptr;
    o->setUserIndex3(kParked);
}

void BulletWorld::Unpark(btCollisionObject* o) {
    if (!IsParked(o))
        return;
    o->setUserIndex3(0);
    btDbvtProxy* p = ProxyOf(o);
    // The stage is unchanged while parked, so the proxy returns to the list it left, now at its
    // head.
    btDbvtProxy*& list = broadphase_->m_stageRoots[p->stage];
    p->links[0] = nullptr;
    p->links[1] = list;
    if (list)
        list->links[0] = p;
    list = p;
    // Refreshed again at the next step, in its place in the world's order, then parked. After
    // objects came or went the world's order is rebuilt at that step anyway.
    if (membersChanged_)
        return;
    // With world indices 2, 5 and 9 in the list, an object at 7 goes between 5 and 9. This needs
    // current array indices and a sorted list.
    auto at = std::lower_bound(refreshed_.begin(), refreshed_.end(), o,
                               [](const btCollisionObject* a, const btCollisionObject* b) {
                                   return a->getWorldArrayIndex() < b->getWorldArrayIndex();
                               });
    if (at == refreshed_.end() || *at != o)
        refreshed_.insert(at, o);
}

void BulletWorld::UpdateAabb(btCollisionObject* o) {
    // Has to come first, because the update relinks the proxy in the staging lists.
    Unpark(o);
    updateSingleAabb(o);
}

void BulletWorld::Refill() {
    refreshed_.clear();
    // Walking the world's array gives the sorted order that Unpark's search depends on.
    for (int i = 0; i < m_collisionObjects.size(); ++i)
        if (!IsParked(m_collisionObjects[i]))
            refreshed_.push_back(m_collisionObjects[i]);
    membersChanged_ = false;
    balancePending_ = true;
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
    // Each body derives its own velocity from its own poses, so the order does not matter.
    if (membersChanged_)
        Refill();
    for (btCollisionObject* o : refreshed_)
        if (btRigidBody* body = btRigidBody::upcast(o);
            body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
}

void BulletWorld::updateAabbs() {
    if (membersChanged_)
        Refill();
    for (btCollisionObject* o : refreshed_)
        if (m_forceUpdateAllAabbs || o->isActive())
            updateSingleAabb(o);
    // Runs after the refresh, which can itself move leaves in the tree.
    if (balancePending_) {
        balancePending_ = false;
        BalanceIfDeep();
    }
    // remove_if tests each object once, so parking inside the predicate happens once, and the
    // objects that stay keep their order.
    auto parked =
        std::remove_if(refreshed_.begin(), refreshed_.end(), [this](btCollisionObject* o) {
            if (!Parkable(o))
                return false;
            Park(o);
            return true;
        });
    refreshed_.erase(parked, refreshed_.end());
}

int BulletWorld::treeDepth() const {
    const btDbvt& tree = broadphase_->m_sets[btDbvtBroadphase::DYNAMIC_SET];
    return tree.m_root ? btDbvt::maxdepth(tree.m_root) : 0;
}

void BulletWorld::BalanceIfDeep() {
    // A depth of 64 is left alone; 65 triggers the rebuild.
    if (treeDepth() > kMaxTreeDepth)
        broadphase_->optimize();
}

void BulletWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    // Clears a mark left from earlier use; otherwise Refill would skip the object and its bounds
    // would not be refreshed.
    o->setUserIndex3(0);
    membersChanged_ = true;
}

void BulletWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    membersChanged_ = true;
}

void BulletWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    membersChanged_ = true;
}

void BulletWorld::Forget(btCollisionObject* o) {
    membersChanged_ = true;  // before unparking: the array order is about to change
    Unpark(o);
    // Drops the pointer now, since the list is not rebuilt until the next step and the caller may
    // delete the object before that.
    std::erase(refreshed_, o);
}

void BulletWorld::removeRigidBody(btRigidBody* body) {
    // Must precede Bullet's removal, which destroys the proxy that unparking needs.
    Forget(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void BulletWorld::removeCollisionObject(btCollisionObject* o) {
    Forget(o);
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

}  // namespace platform
