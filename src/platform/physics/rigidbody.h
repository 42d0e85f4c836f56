// A rigid body: the colliders on its object (and children without a body of their own) move
// with it. Dynamic bodies are stepped by the world and written back to their transform after
// each step; kinematic bodies follow their transform and carry what touches them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vec.h"
#include "platform/physics/move_watch.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace platform {

class Collider;
class ConfigurableJoint;
class PhysicsWorld;

enum class ForceMode {
    Force = 0,          ///< mass × acceleration, applied over the next step
    Acceleration = 1,   ///< ignores mass, over the next step
    Impulse = 2,        ///< mass × velocity change, at once
    VelocityChange = 3  ///< ignores mass, at once
};

/// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
};

class Rigidbody : public Component {
  public:
    bool OncePerObject() const override { return true; }
    Rigidbody();
    ~Rigidbody() override;
    bool ReceivesFrameHooks() const override { return false; }

    /// Kilograms; typical 1. Ignored while kinematic.
    float mass() const { return mass_; }
    void SetMass(float m);
    /// Linear and angular damping per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool k);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t c);
    /// Upper bound of the angular speed in radians per second (typical 7; 50 for ragdolls).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w; }

    /// World units per second; setting wakes the body.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    /// Radians per second, world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    /// Pose as the simulation has it (the transform agrees after every step).
    Vec3 position() const;
    Quat rotation() const;
    /// Principal moments of inertia in the body frame (kg·m²); 0 while kinematic.
    Vec3 inertiaTensor() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// A push away from `center`, falling off linearly to nothing at `radius` (0 = no
    /// falloff). Bodies farther than `radius` are untouched. `upwardsModifier` moves the
    /// centre down by that much, lifting the push. Acts through the centre of mass.
    void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V>
    void Reflect(V& v) {
        v("mass", mass_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("useGravity", useGravity_);
        v("isKinematic", isKinematic_);
        v("constraints", constraints_);
    }

    /// The Bullet body (engine side: joints, the ragdoll and benches).
    btRigidBody* bulletBody() const { return body_.get(); }

  private:
    friend class PhysicsWorld;
    friend class ConfigurableJoint;
    void MarkChanged();
    void ApplyFlags();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    uint32_t constraints_ = FreezeNone;
    float maxAngularVelocity_ = 7;

    // The colliders' shapes that body_ (or compound_) points at, kept alive until the body
    // takes others; declared first so that it goes last.
    std::vector<std::shared_ptr<btCollisionShape>> shapesInUse_;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;        // solid colliders in the shape, child order
    std::vector<ConfigurableJoint*> joints_;  // joints that reference this body
    bool inWorld_ = false;
    bool registered_ = false;
    uint64_t syncedVersion_ = 0;
    Vec3 inertia_{};
    MoveWatch watch_;
};

}  // namespace platform
