// The active ragdoll: muscles (each a rigid body of the ragdoll with a bone of the animated
// skeleton as its target) pull the simulated body toward the skeleton's pose every physics
// step. Alive, the muscles work at full weight and pins hold each part near its bone; dead,
// pins let go and the muscles keep only a trace of strength (limp). Gains are scaled by each
// body's mass and inertia, so one spring value serves every limb, and clamped per step.
#pragma once

#include <vector>

#include "platform/assets/ref_fields.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/vec.h"
#include "platform/physics/rigidbody.h"

class btRigidBody;

namespace platform {

class BalanceBehaviour;

enum class RagdollState { Alive = 0, Dead = 1 };
enum class RagdollMode { Active = 0, Kinematic = 1, Disabled = 2 };

/// One driven part as authored: its body, the bone it follows, and how strongly.
struct Muscle {
    Ref<Rigidbody> rigidbody;
    Ref<Transform> target;
    float pinWeight = 1;
    float muscleWeight = 1;

    // A rig file names every field of every muscle.
    template <class V>
    void Reflect(V& v) {
        v.Required("rigidbody", rigidbody);
        v.Required("target", target);
        v.Required("pinWeight", pinWeight);
        v.Required("muscleWeight", muscleWeight);
    }
};

/// What the ragdoll works out for a muscle when it first drives it, and keeps from step to step.
struct MuscleState {
    Rigidbody* parent = nullptr;  // body of the joint's other end, for the reaction torque
    Quat rotationOffset{};        // body rotation in the bone's frame
    Vec3 positionOffset{};        // body position in the bone's frame
    Vec3 lastTargetPosition{};
    Quat lastTargetRotation{};
    Vec3 targetVelocity{};
    Vec3 targetAngularVelocity{};
    int parentMuscle = -1;  // index of the muscle that drives `parent`, -1 for none
};

class RagdollMaster : public Component {
  public:
    RagdollMaster();
    ~RagdollMaster() override;

    RagdollState state() const { return state_; }
    void SetState(RagdollState s) { state_ = s; }
    RagdollMode mode() const { return mode_; }
    void SetMode(RagdollMode m);
    /// Muscle stiffness, 1/s² of orientation error per radian (typical 100; 100000 is stiff).
    float muscleSpring() const { return muscleSpring_; }
    void SetMuscleSpring(float s) { muscleSpring_ = s < 0 ? 0 : s; }
    /// Whether the ragdoll's own parts collide with each other.
    bool internalCollisions() const { return internalCollisions_; }
    void SetInternalCollisions(bool on);

    std::vector<Muscle>& muscles() { return muscles_; }
    const std::vector<Muscle>& muscles() const { return muscles_; }
    /// Root of the animated skeleton (the character that the game moves).
    Transform* targetRoot() const { return targetRoot_.get(); }
    void SetTargetRoot(Transform* t) { targetRoot_ = Ref<Transform>(t); }

    /// Scales pins and muscles on top of the state (the balance behaviour sets these).
    void SetBehaviourWeights(float pin, float muscle) {
        pinMultiplier_ = pin;
        muscleMultiplier_ = muscle;
    }
    /// Distance of muscle `i`'s body from where its bone wants it (world units).
    float PositionError(size_t i) const;

    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }

    // Tuning (authored).
    float muscleDamping = 0.8f;      ///< fraction of critical damping
    float pinSpring = 400;           ///< 1/s² of position error per unit
    float pinWeight = 1;             ///< overall pin weight while alive
    float muscleWeight = 1;          ///< overall muscle weight while alive
    float deadMuscleWeight = 0.01f;  ///< muscle weight while dead
    /// While dead: 1/s² pull of each part toward its bone's pose measured against the part it
    /// hangs on, and of the root about the vertical only. The joint pulls are internal (each
    /// reaction goes to the other part), so a limp body still falls and swings as a whole;
    /// only its shape follows the skeleton. 0 keeps a dead body wholly limp.
    float limpPoseSpring = 0;
    float stateBlendTime = 0.2f;         ///< seconds to blend weights after a state change
    float maxAngularAcceleration = 400;  ///< clamp, rad/s², scaled by inertia into torque
    float maxPinAcceleration = 1000;     ///< clamp, units/s², scaled by mass into force

    template <class V>
    void Reflect(V& v) {
        v("state", state_);
        v("mode", mode_);
        v("muscleSpring", muscleSpring_);
        v("internalCollisions", internalCollisions_);
        v("targetRoot", targetRoot_);
        v("muscles", muscles_);
        v("muscleDamping", muscleDamping);
        v("pinSpring", pinSpring);
        v("pinWeight", pinWeight);
        v("muscleWeight", muscleWeight);
        v("deadMuscleWeight", deadMuscleWeight);
        v("limpPoseSpring", limpPoseSpring);
        v("stateBlendTime", stateBlendTime);
        v("maxAngularAcceleration", maxAngularAcceleration);
        v("maxPinAcceleration", maxPinAcceleration);
    }

  private:
    friend class BalanceBehaviour;
    void Step(float dt);
    /// Sets up the muscles not driven yet (all of them on the first step).
    void Setup();
    void ApplyInternalCollisions();
    /// The limp pose's torque on muscle `i` (see limpPoseSpring), its reaction on the parent.
    void PullTowardLimpPose(size_t i, const Quat& targetRot, float kp, float dt);

    RagdollState state_ = RagdollState::Alive;
    RagdollMode mode_ = RagdollMode::Active;
    float muscleSpring_ = 100;
    bool internalCollisions_ = false;
    std::vector<Muscle> muscles_;
    std::vector<MuscleState> states_;  // one per muscle set up so far, in the same order
    Ref<Transform> targetRoot_;

    BalanceBehaviour* balance_ = nullptr;
    float pinMultiplier_ = 1, muscleMultiplier_ = 1;
    float pinBlend_ = 1, muscleBlend_ = 1;  // weights reached so far (state blending)
    float limpBlend_ = 0;
    bool appliedCollisions_ = true;
    bool collisionsApplied_ = false;
    RagdollMode appliedMode_ = RagdollMode::Active;
    int listener_ = 0;
};

}  // namespace platform
