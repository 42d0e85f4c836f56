// The hamster's tuning data: every number that shapes running, standing, grabbing and
// letting go, read through accessors at each use (a changed asset acts at the next use).
// A data asset ("Game/Player/Characteristic Data"); the game never writes it.
#pragma once

#include <cstdint>

#include "platform/math/vec.h"
#include "platform/physics/physics_world.h"

/// One hand's grab probe.
struct GrabCheckInfo {
    // Radius of the sphere that PlayerMovement::ProbeHand searches around the hand.
    float CheckRadius = 0.9f;
    // Added to the hand's world position without being rotated, so it follows the world's axes and
    // not the turn of the hand.
    platform::Vec3 CheckOffset{0, 0, 0};

    // Every field must be present in the asset file.
    template <class V>
    void Reflect(V& v) {
        v.Required("CheckRadius", CheckRadius);
        v.Required("CheckOffset", CheckOffset);
    }
};

// The initial values below hold until Reflect reads an asset over them. Adding a field means
// adding it to Reflect too, and then to each asset file, since the fields are required.
class PlayerCharacteristics {
  public:
    bool NeedResetVelocityBeforeRelease() const { return needResetVelocityBeforeRelease; }
    float DashingForce() const { return dashingForce; }
    platform::Vec3 ExplosionPosition() const { return explosionPosition; }
    float ExplosionRadius() const { return explosionRadius; }
    float Gravity() const { return gravity; }
    float RunningSpeed() const { return runningSpeed; }
    float RotationSpeed() const { return rotationSpeed; }
    float MoveXSpeedDefault() const { return moveXSpeedDefault; }
    float MoveXExp() const { return moveXExp; }
    float MoveDurationAfterRegainBalance() const { return moveDurationAfterRegainBalance; }
    platform::Vec3 MoveVelocityAfterRegainBalance() const { return moveVelocityAfterRegainBalance; }
    float RagdollOffsetX() const { return ragdollOffsetX; }
    float RagdollVelocityOffsetX() const { return ragdollVelocityOffsetX; }
    float GroundCheckRadius() const { return groundCheckRadius; }
    float GroundCheckLength() const { return groundCheckLength; }
    platform::LayerMask GroundCheckMask() const { return groundCheckMask; }
    platform::LayerMask GrabCheckMask() const { return grabCheckMask; }
    const GrabCheckInfo& LeftGrabInfo() const { return leftGrabInfo; }
    const GrabCheckInfo& RightGrabInfo() const { return rightGrabInfo; }

    // Every field must be present in the asset file.
    template <class V>
    void Reflect(V& v) {
        v.Required("needResetVelocityBeforeRelease", needResetVelocityBeforeRelease);
        v.Required("dashingForce", dashingForce);
        v.Required("explosionPosition", explosionPosition);
        v.Required("explosionRadius", explosionRadius);
        v.Required("gravity", gravity);
        v.Required("runningSpeed", runningSpeed);
        v.Required("rotationSpeed", rotationSpeed);
        v.Required("moveXSpeedDefault", moveXSpeedDefault);
        v.Required("moveXExp", moveXExp);
        v.Required("moveDurationAfterRegainBalance", moveDurationAfterRegainBalance);
        v.Required("moveVelocityAfterRegainBalance", moveVelocityAfterRegainBalance);
        v.Required("ragdollOffsetX", ragdollOffsetX);
        v.Required("ragdollVelocityOffsetX", ragdollVelocityOffsetX);
        v.Required("groundCheckRadius", groundCheckRadius);
        v.Required("groundCheckLength", groundCheckLength);
        v.Required("groundCheckMask", groundCheckMask);
        v.Required("grabCheckMask", grabCheckMask);
        v.Required("leftGrabInfo", leftGrabInfo);
        v.Required("rightGrabInfo", rightGrabInfo);
    }

  private:
    // When set, PlayerMovement::Release stops every muscle's body before the tumble and the push
    // are added, so the throw does not inherit the swing.
    bool needResetVelocityBeforeRelease = false;
    // Strength of the explosion force applied to the pelvis on release.
    float dashingForce = 10000;
    // Centre of that push, as an offset from the pelvis in world axes. One below and one behind
    // throws the hamster up and forward, +z being the running direction.
    platform::Vec3 explosionPosition{0, -1, -1};
    // Has to exceed the length of explosionPosition for the push to reach the pelvis: the default
    // offset is about 1.41 long, well within 3.
    float explosionRadius = 3;
    // Used at half its value as a steady downward speed, not as an acceleration: 20 gives -10.
    float gravity = 20;
    // Forward speed along +z; it also scales the speed of the running animation.
    float runningSpeed = 16;
    // Share of the remaining turn made per second: 5 over a 0.02 s frame closes a tenth of it.
    float rotationSpeed = 5;
    // Sideways speed at which a running hamster is steered back to x = 0.
    float moveXSpeedDefault = 5;
    // Half width of the band around x = 0 where no steering happens.
    float moveXExp = 0.1f;
    // In seconds; at 0 the window after getting up ends as soon as it starts.
    float moveDurationAfterRegainBalance = 0;
    platform::Vec3 moveVelocityAfterRegainBalance{0, 0, 0};
    // Ragdoll Adjustment
    float ragdollOffsetX = 3;
    // Sideways speed given to the pelvis, back towards the middle, once a fallen hamster is
    // further out than ragdollOffsetX.
    float ragdollVelocityOffsetX = 4;
    // Ground Check
    float groundCheckRadius = 0.2f;
    // Distance from the character's position along its up axis to the centre of the ground probe;
    // 0 probes right at the position.
    float groundCheckLength = 0;
    // The initial 0 selects no layer, so the ground probe finds nothing until the asset names
    // some. The same holds for grabCheckMask and the hands.
    platform::LayerMask groundCheckMask = 0;
    // Grab Check
    platform::LayerMask grabCheckMask = 0;
    GrabCheckInfo leftGrabInfo;
    GrabCheckInfo rightGrabInfo;
};
