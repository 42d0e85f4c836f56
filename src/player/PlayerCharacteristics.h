// The hamster's tuning data: every number that shapes running, standing, grabbing and
// letting go, read through accessors at each use (a changed asset acts at the next use).
// A data asset ("Game/Player/Characteristic Data"); the game never writes it.
#pragma once

#include <cstdint>

#include "platform/math/vec.h"
#include "platform/physics/physics_world.h"
#include "platform/serialization/required_fields.h"

/// One hand's grab probe.
struct GrabCheckInfo {
    float CheckRadius = 0.9f;
    platform::Vec3 CheckOffset{0, 0, 0};

    // Every field must be present in the asset file.
    template <class V>
    void Fields(V&& v) {
        v("CheckRadius", CheckRadius);
        v("CheckOffset", CheckOffset);
    }
    NUTRUN_REQUIRED_FIELDS(GrabCheckInfo)
};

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
    void Fields(V&& v) {
        v("needResetVelocityBeforeRelease", needResetVelocityBeforeRelease);
        v("dashingForce", dashingForce);
        v("explosionPosition", explosionPosition);
        v("explosionRadius", explosionRadius);
        v("gravity", gravity);
        v("runningSpeed", runningSpeed);
        v("rotationSpeed", rotationSpeed);
        v("moveXSpeedDefault", moveXSpeedDefault);
        v("moveXExp", moveXExp);
        v("moveDurationAfterRegainBalance", moveDurationAfterRegainBalance);
        v("moveVelocityAfterRegainBalance", moveVelocityAfterRegainBalance);
        v("ragdollOffsetX", ragdollOffsetX);
        v("ragdollVelocityOffsetX", ragdollVelocityOffsetX);
        v("groundCheckRadius", groundCheckRadius);
        v("groundCheckLength", groundCheckLength);
        v("groundCheckMask", groundCheckMask);
        v("grabCheckMask", grabCheckMask);
        v("leftGrabInfo", leftGrabInfo);
        v("rightGrabInfo", rightGrabInfo);
    }
    NUTRUN_REQUIRED_FIELDS(PlayerCharacteristics)

  private:
    bool needResetVelocityBeforeRelease = false;
    float dashingForce = 10000;
    platform::Vec3 explosionPosition{0, -1, -1};
    float explosionRadius = 3;
    float gravity = 20;
    float runningSpeed = 16;
    float rotationSpeed = 5;
    float moveXSpeedDefault = 5;
    float moveXExp = 0.1f;
    float moveDurationAfterRegainBalance = 0;
    platform::Vec3 moveVelocityAfterRegainBalance{0, 0, 0};
    // Ragdoll Adjustment
    float ragdollOffsetX = 3;
    float ragdollVelocityOffsetX = 4;
    // Ground Check
    float groundCheckRadius = 0.2f;
    float groundCheckLength = 0;
    platform::LayerMask groundCheckMask = 0;
    // Grab Check
    platform::LayerMask grabCheckMask = 0;
    GrabCheckInfo leftGrabInfo;
    GrabCheckInfo rightGrabInfo;
};
