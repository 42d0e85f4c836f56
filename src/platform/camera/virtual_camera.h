// A virtual camera: one candidate view. It follows a target at an offset and turns to look at
// another, with damping, and keeps its computed pose on its own transform. The camera director
// (camera_director.h) makes the highest-priority active one live and moves the output camera
// to it, blending on a switch. A virtual camera takes part while its component is enabled and
// its object active; that is how game code switches cameras.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"

namespace platform {

class Transform;

/// A pose and lens, as virtual cameras produce them and the director blends them.
struct CameraState {
    Vec3 position{};
    Quat rotation{};
    float fieldOfView = 60;
};

enum class CameraBinding : int {
    /// The offset is in world axes: the camera keeps its heading whatever the target does.
    World = 0,
    /// The offset is in the target's own axes: the camera turns with the target.
    Target = 1,
};

class VirtualCamera : public Component {
  public:
    // ---- authored --------------------------------------------------------------------
    /// Higher wins among the active virtual cameras; ties go to the one activated last.
    int priority = 10;
    /// Followed at `followOffset`; without it the camera stays where its transform is.
    Ref<Transform> follow;
    /// Looked at; without it the camera keeps its transform's rotation (or, bound to the
    /// follow target, the target's rotation).
    Ref<Transform> lookAt;
    Vec3 followOffset{0, 3, -6};
    /// Added to the look-at target's position, in world axes: a camera behind a runner looks
    /// ahead of it (more of what comes, less of the floor under it).
    Vec3 lookAtOffset{};
    CameraBinding binding = CameraBinding::World;
    /// Seconds: the time constant with which the position closes on the follow point (0:
    /// rigid). After one constant about 63% of a sudden jump is made up.
    float damping = 0.2f;
    /// Seconds: the same for turning toward the look-at target.
    float lookAtDamping = 0.1f;
    float fieldOfView = 60;
    /// Seconds of the blend when this camera becomes live; negative uses the director's.
    float blendInTime = -1;

    template <class V>
    void Reflect(V& v) {
        v("priority", priority);
        v("follow", follow);
        v("lookAt", lookAt);
        v("followOffset", followOffset);
        v("lookAtOffset", lookAtOffset);
        v("binding", binding);
        v("damping", damping);
        v("lookAtDamping", lookAtDamping);
        v("fieldOfView", fieldOfView);
        v("blendInTime", blendInTime);
    }

    void Follow(Transform* target);
    void LookAt(Transform* target);

    /// The pose computed by the last update.
    const CameraState& state() const { return state_; }
    /// Counts activations across all virtual cameras; larger is more recent.
    uint64_t activationStamp() const { return activationStamp_; }

    /// Recomputes the pose for `dt` seconds; `snap` skips the damping (first update after
    /// activation). The director calls it once per frame for every active virtual camera.
    void UpdateState(float dt, bool snap);
    /// True until the first update after this camera became active.
    bool needsSnap() const { return needsSnap_; }

    void OnEnable() override;
    void OnDisable() override;
    /// Updated by the director, not by frame hooks.
    bool ReceivesFrameHooks() const override { return false; }

  private:
    CameraState state_;
    uint64_t activationStamp_ = 0;
    bool needsSnap_ = true;
};

}  // namespace platform
