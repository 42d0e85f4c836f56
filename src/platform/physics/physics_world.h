// The physics world on Bullet: an engine system that steps the simulation at the fixed step
// (0.02 s), keeps Bullet and the transforms in agreement, answers queries and delivers
// trigger and collision enter/exit to the components of both the collider's object and its
// body's object.
//
// Each step: (1) pending colliders, bodies and joints are (re)built; (2) transforms that
// changed since the last step are pushed to Bullet (static and kinematic colliders follow
// their transform; a moved dynamic body is teleported); (3) pre-step listeners run (the
// ragdoll's muscles); (4) Bullet steps once; (5) dynamic bodies are written back to their
// transforms; (6) touching pairs are compared with the last step's and the enter/exit
// callbacks run, after the world is consistent again, so callbacks may change the world.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace platform {
class BulletWorld;
}
struct btOverlapFilterCallback;

namespace platform {

class Collider;
class Rigidbody;
class ConfigurableJoint;
class CharacterController;

/// A set of physics layers, bit n = layer n.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The world of the current engine, created on first use.
    static PhysicsWorld& Get();

    /// World units per second squared; default (0, -9.81, 0).
    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);

    /// Layers `a` and `b` stop (or start again) colliding and reporting contacts. Queries
    /// ignore the matrix; they use their own mask.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// Mask of the layers that layer `layer` collides with.
    LayerMask CollisionMask(int layer) const { return matrix_[layer & 31]; }

    /// Appends to `out` every enabled collider whose shape overlaps the sphere and whose
    /// object's layer is in `mask`. Order: ascending instance id of the collider, i.e. the
    /// order in which the colliders were created — stable across runs and steps. Reads the
    /// poses of the last step (or of the transforms, for colliders moved since, after a
    /// SyncTransforms). Returns the number appended.
    int OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                      QueryTriggers triggers = QueryTriggers::Collide);
    /// Nearest hit along the ray within `maxDistance`.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    /// Builds what is pending and pushes moved transforms to Bullet now (the step does this
    /// by itself).
    void SyncTransforms();

    /// Called with the step length before every Bullet step, after the transforms are synced.
    /// The handle identifies the listener for removal.
    int AddPreStepListener(std::function<void(float)> fn);
    void RemovePreStepListener(int handle);

    /// One simulation step of `dt` seconds: builds what is pending, pushes moved transforms,
    /// steps Bullet, pulls the bodies' poses back and delivers the contacts.
    void Simulate(float dt);

    /// Number of simulation steps taken.
    int64_t stepCount() const { return steps_; }
    /// Wall-clock seconds spent inside Bullet's own stepping so far (benchmarks read it to
    /// tell the game's share of a step from Bullet's).
    double bulletSeconds() const { return bulletSeconds_; }
    /// Wall-clock seconds Bullet spent answering the game's own queries between steps (the
    /// character's sweeps and contact tests, rays, overlap tests).
    double bulletQuerySeconds() const { return querySeconds_; }
    btDiscreteDynamicsWorld& bullet();

    // ---- component side -----------------------------------------------------------
    void MarkDirty(Collider& c);
    void MarkDirty(Rigidbody& b);
    void MarkDirty(ConfigurableJoint& j);
    void Remove(Collider& c);
    void Remove(Rigidbody& b);
    void Remove(ConfigurableJoint& j);
    /// Collision between two bodies is switched off (or on) regardless of layers.
    void SetIgnoreCollision(Rigidbody& a, Rigidbody& b, bool ignore);

  private:
    friend class CharacterController;
    friend struct MoveWatch;
    struct PairKey {
        int64_t a, b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<int64_t>()(k.a * 1000003 + k.b);
        }
    };
    struct Touch {
        Ref<Collider> a, b;
        bool trigger = false;
        uint64_t seen = 0;
    };
    void Rebuild();
    void BuildCollider(Collider& c);
    void BuildBody(Rigidbody& b);
    void BuildJoint(ConfigurableJoint& j);
    void PushTransforms(float dt);
    // Own objects in the world, kept in id order, and watched for moves.
    void List(Collider& c);
    void Unlist(Collider& c);
    void List(Rigidbody& b);
    void Unlist(Rigidbody& b);
    void PullTransforms();
    void CollectContacts();
    void Deliver(Collider& self, Collider& other, bool trigger, bool enter,
                 const Collision* collision);
    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<BulletWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    Vec3 gravity_{0, -9.81f, 0};
    std::array<LayerMask, 32> matrix_;

    std::vector<Ref<Collider>> dirtyColliders_;
    std::vector<Ref<Rigidbody>> dirtyBodies_;
    std::vector<Ref<ConfigurableJoint>> dirtyJoints_;
    std::vector<Collider*> colliders_;  // in world, by creation
    std::vector<Rigidbody*> bodies_;    // in world, by creation
    std::vector<Collider*> movedColliders_;
    std::vector<Rigidbody*> movedBodies_;
    std::vector<std::pair<int, std::function<void(float)>>> preStep_;
    int nextListener_ = 1;

    std::unordered_map<PairKey, Touch, PairHash> touching_;
    uint64_t stamp_ = 0;
    int64_t steps_ = 0;
    double bulletSeconds_ = 0;
    double querySeconds_ = 0;
    std::vector<Collider*> scratch_;
    std::vector<const btCollisionObject*> candidates_;  // the overlap test's, kept between calls
};

}  // namespace platform
