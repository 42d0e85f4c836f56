/*
 * UpdateState works out a follow and aim pose, keeps it for the director to read, and writes it to
 * the camera's own transform when there is a target. OnEnable registers with the director and asks
 * for a snap, so the first update jumps to the target instead of gliding there.
 */
#include "platform/camera/virtual_camera.h"

#include <cmath>

#include "platform/camera/camera_director.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace platform {

namespace {
// Fraction of the remaining gap closed in `dt` seconds for a time constant `tau`.
float Approach(float dt, float tau) {
    if (tau <= 0)
        return 1;
    // Two half steps close the same gap as one whole step, so damping does not depend on frame
    // rate. With tau 0.2, a dt of 0.1 closes about 39%.
    return 1 - std::exp(-std::max(dt, 0.0f) / tau);
}
}  // namespace

void VirtualCamera::Follow(Transform* target) {
    follow = Ref<Transform>(target);
}
void VirtualCamera::LookAt(Transform* target) {
    lookAt = Ref<Transform>(target);
}

void VirtualCamera::UpdateState(float dt, bool snap) {
    Transform& self = transform();
    Transform* f = follow.get();
    Transform* l = lookAt.get();
    if (snap) {
        state_.position = self.position();
        state_.rotation = self.rotation();
    }
    Vec3 desired = self.position();
    if (f)
        desired = f->position() +
                  (binding == CameraBinding::Target ? f->rotation() * followOffset : followOffset);
    // This must precede the aim, which is taken from the damped position.
    state_.position = snap ? desired : Lerp(state_.position, desired, Approach(dt, damping));

    Quat aim = self.rotation();
    if (l) {
        Vec3 dir = l->position() + lookAtOffset - state_.position;
        // A target at the camera's own position gives no direction, so the current rotation stays.
        if (dir.LengthSquared() > 1e-10f)
            aim = Quat::LookRotation(dir);
    } else if (f && binding == CameraBinding::Target) {
        aim = f->rotation();
    }
    state_.rotation = snap ? aim : Slerp(state_.rotation, aim, Approach(dt, lookAtDamping));
    state_.fieldOfView = fieldOfView;
    needsSnap_ = false;
    if (f || l)
        self.SetPositionAndRotation(state_.position, state_.rotation);
}

void VirtualCamera::OnEnable() {
    needsSnap_ = true;
    activationStamp_ = sceneObject().engine().System<CameraDirector>().Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* director = sceneObject().engine().GetSystem<CameraDirector>())
        director->Remove(*this);
}

}  // namespace platform
