// Bullet's dynamics world, with a step whose cost does not grow with resting static objects far
// from anything that moves.
//
// Bullet refreshes the bounds of every collision object before each step. A static object's
// bounds do not change unless the game moves it, so refreshing them only costs time in
// proportion to the size of the level. This world refreshes a static object once after it is
// added or moved and then parks it: it stays in the broadphase tree exactly where it was (so
// queries, pairs and their order are unchanged) but leaves the broadphase's staging lists,
// which are the only state the skipped refresh would have touched. Every update of a parked
// object's bounds must go through `UpdateAabb`, which takes it back first. A broadphase tree
// grown into a long chain is rebalanced (`kMaxTreeDepth`).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace platform {

class BulletWorld final : public btDiscreteDynamicsWorld {
  public:
    BulletWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    /// Refreshes one object's bounds after the game moved it (parked or not).
    void UpdateAabb(btCollisionObject* o);

    void updateAabbs() override;
    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* o) override;

    /// Objects whose bounds each step still refreshes (tests and benchmarks read it).
    int refreshedPerStep() const { return static_cast<int>(refreshed_.size()); }
    /// Levels of the broadphase's tree.
    int treeDepth() const;

    /// Objects added one after the other along a track grow the broadphase's tree into a chain
    /// as long as the track, and every moving body walks it each step. Past this depth the tree
    /// is rebuilt balanced after objects come or go; below it a walk costs next to nothing and
    /// the tree is left as Bullet grew it.
    static constexpr int kMaxTreeDepth = 64;

  protected:
    // Bullet looks at every collision object for kinematic bodies; parked ones are never
    // kinematic.
    void saveKinematicState(btScalar timeStep) override;

  private:
    static bool Parkable(const btCollisionObject* o);
    bool IsParked(const btCollisionObject* o) const;
    void Park(btCollisionObject* o);
    void Unpark(btCollisionObject* o);
    // Taken back and out of the refresh before Bullet removes it.
    void Forget(btCollisionObject* o);
    void Refill();
    void BalanceIfDeep();

    btDbvtBroadphase* broadphase_;
    // The objects refreshed each step, in the world's array order (Bullet's own order of
    // updates, which decides the order pairs are found in).
    std::vector<btCollisionObject*> refreshed_;
    bool membersChanged_ = true;
    bool balancePending_ = false;
};

}  // namespace platform
