// The hamster: moves its character capsule forward along +z and back into the lane, turns it,
// decides every physics step whether the active ragdoll stands (ground) or hangs limp, feeds
// the animator, grabs hookables while the pointer is held and throws the ragdoll on release.
// One per level scene; the start button, the finish and the obstacles call into it.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/assets/ref_fields.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/physics.h"
#include "platform/ragdoll/balance_behaviour.h"
#include "platform/ragdoll/ragdoll_master.h"
#include "player/PlayerCharacteristics.h"

class BaseHoockableObject;
class GameOverListener;

class PlayerMovement : public platform::Component {
  public:
    static constexpr float RUNNING_HANDS_ANIM_MULTIPLY = 0.1f;
    static constexpr float RUNNING_SIMPLE_ANIM_MULTIPLY = 0.147f;
    static constexpr const char* RUNNING_SPEED_KEY = "RunningSpeed";
    static constexpr const char* RUNNING_STATE_KEY = "RunningState";
    static constexpr const char* IS_DANCING = "IsDancing";
    static constexpr const char* IS_RUNNING = "IsRunning";
    /// Seconds off the ground before touching it again counts as a landing.
    static constexpr float MIN_LANDING_AIR_TIME = 0.2f;
    static constexpr const char* IS_HANGING = "IsHanging";
    static constexpr const char* HANGING_HAND = "HangingHand";
    static constexpr const char* IS_FLYING = "IsFlying";
    /// Seconds off the ground, pointer up, before the hamster curls up to tumble.
    static constexpr float MIN_FLYING_AIR_TIME = 0.15f;
    /// Spin (radians per second, forward head over heels) a release gives the whole ragdoll
    /// about its centre of mass: it turns over in the air without its flight changing.
    static constexpr float RELEASE_TUMBLE_SPIN = 5.0f;
    /// A fallen hamster whose pelvis stays this close (units) to where it was lies still: a
    /// limp body on the ground keeps turning over a little.
    static constexpr float STILL_RADIUS = 1.0f;
    /// Seconds a fallen hamster lies still on deadly ground only, where it cannot get up, before
    /// the level is lost.
    static constexpr float DEADLY_REST_TIME = 3.0f;

    /// Starts the run (the start button). There is no way back.
    void SetRunningState();
    /// The finish has been reached.
    void Win();
    /// An obstacle was hit: the hamster goes limp, this component stops, the level is lost.
    void Die();
    /// The pelvis body's transform.
    platform::Transform* Pelvis() const;

    /// Pointer listeners (subscribed while enabled).
    void OnPointerDown();
    void OnPointerUp();
    /// One hand's probe and, on success, the attachment. Physics step only.
    bool TryGrabOneHand(bool isLeft);
    /// The hookable a press now would grab: what the hands' probes found at the end of the
    /// last physics step (left hand first, as a grab tries them), null while holding one, not
    /// yet running or after the run has ended. It shows its highlight while it is.
    BaseHoockableObject* GrabCandidate() const { return grabCandidate.get(); }
    /// Letting go; called from the pointer-up listener.
    void Release();
    /// Balance listeners.
    void Fall();
    void RegainBalance();

    /// The capsule's velocity by the movement rule (world units per second).
    platform::Vec3 MovementVelocity() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDrawGizmos() override;

    template <class V>
    void Reflect(V& v) {
        v("data", data);
        v("gameOverListener", gameOverListener);
        v("master", master);
        v("puppet", puppet);
        v("controller", controller);
        v("anim", anim);
        v("pelvis", pelvis);
        v("leftHand", leftHand);
        v("rightHand", rightHand);
        v("grabEffect", grabEffect);
    }

    // ---- authored references ----------------------------------------------------------
    platform::AssetRef<PlayerCharacteristics> data;
    platform::Ref<GameOverListener> gameOverListener;
    platform::Ref<platform::RagdollMaster> master;
    platform::Ref<platform::BalanceBehaviour> puppet;
    platform::Ref<platform::CharacterController> controller;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::Rigidbody> pelvis;
    platform::Ref<platform::Rigidbody> leftHand, rightHand;
    /// Played on each grab.
    platform::Ref<platform::ParticleEffect> grabEffect;

    // ---- state (read by tests and the debug view) --------------------------------------
    bool IsRunning() const { return isRunning; }
    bool IsGround() const { return isGround; }
    bool IsFalling() const { return isFalling; }
    bool IsGrabbing() const { return isGrabbing; }
    bool IsTryingGrab() const { return isTryingGrab; }
    bool IsWin() const { return isWin; }
    BaseHoockableObject* LastHoockableObject() const;
    platform::ConfigurableJoint* LeftConnectedJoint() const { return leftConnectedJoint.get(); }
    platform::ConfigurableJoint* RightConnectedJoint() const { return rightConnectedJoint.get(); }
    const std::vector<platform::Collider*>& GroundColliders() const { return groundColliders; }

  private:
    void GroundCheck();
    /// Traces "land" when the ground check finds the ground after a flight.
    void NoteLanding(bool wasGround);
    platform::ConfigurableJoint* MakeAnchor(const char* name);
    /// The hookable one hand's probe finds (the last one listed, as the grab takes it), with
    /// the closest point of its collider; null when none.
    BaseHoockableObject* ProbeHand(bool isLeft, platform::Vec3& grabPoint);
    void UpdateGrabCandidate();
    /// Moves the highlight from the old candidate to `h`.
    void SetGrabCandidate(BaseHoockableObject* h);
    platform::Routine RegainBalanceWindow();
    /// Tells the animator whether the hamster hangs (and by which hand) or flies.
    void UpdateAirPose();
    /// Adds RELEASE_TUMBLE_SPIN to every body of the ragdoll about their common centre.
    void AddReleaseTumble();
    /// Counts how long a fallen hamster has lain still (pelvis within STILL_RADIUS).
    void NoteStillness();

    platform::Ref<BaseHoockableObject> lastHoockableObject;
    platform::Ref<BaseHoockableObject> grabCandidate;
    platform::Ref<platform::ConfigurableJoint> leftConnectedJoint, rightConnectedJoint;
    std::vector<platform::Collider*> groundColliders;
    std::vector<platform::Collider*> grabColliders;  // kept, like the ground list
    bool isRunning = false;
    bool isGround = false;
    bool isFalling = false;
    bool isGrabbing = false;
    bool isTryingGrab = false;
    bool isWin = false;
    bool grabbedLeft = true;      // which hand the last grab took
    float airTime = 0;            // seconds since the ground check last found the ground
    bool onDeadlyGround = false;  // the last ground check met deadly ground and nothing else
    float stillTime = 0;          // seconds a fallen hamster has lain still
    platform::Vec3 stillAt;       // where its pelvis lies
};
