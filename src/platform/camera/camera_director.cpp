/*
 * Each step refreshes the registered virtual cameras, picks the live one and writes its pose, or a
 * mix with the view before it, to the output camera. Cameras enter and leave through Add and
 * Remove, and a reference whose camera is gone is dropped at the next step. The last shown view is
 * kept between steps because a new blend may start from it. After SceneLoaded, either UpdateFrame
 * or PlaceAfterLoad places the camera, whichever runs first.
 */
#include "platform/camera/camera_director.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

namespace {
float EaseInOut(float t) {
    // The slope is zero at both ends, so a blend starts and stops without a jerk: t = 0.25 gives
    // 0.0625 * 2.5 = 0.156.
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}
}  // namespace

Camera* CameraDirector::outputCamera() const {
    if (Camera* c = output_.get())
        return c;
    // Camera::main walks the scene; keep what it found while it stays usable.
    Camera* cached = mainCache_.get();
    if (!cached || !cached->isActiveAndEnabled()) {
        cached = Camera::main();
        mainCache_ = Ref<Camera>(cached);
    }
    return cached;
}

float CameraDirector::blendProgress() const {
    return blending() ? Clamp01(blendElapsed_ / blendDuration_) : 1.0f;
}

uint64_t CameraDirector::Add(VirtualCamera& camera) {
    // Removing first keeps one entry per camera and moves a repeated one to the end, in step with
    // its new stamp.
    Remove(camera);
    active_.emplace_back(&camera);
    return nextStamp_++;
}

void CameraDirector::Remove(VirtualCamera& camera) {
    std::erase_if(active_, [&](const Ref<VirtualCamera>& r) { return r.get() == &camera; });
}

std::vector<VirtualCamera*> CameraDirector::activeCameras() const {
    std::vector<VirtualCamera*> out;
    for (const auto& r : active_)
        if (VirtualCamera* c = r.get())
            out.push_back(c);
    return out;
}

VirtualCamera* CameraDirector::PickLive() const {
    VirtualCamera* best = nullptr;
    for (const auto& r : active_) {
        VirtualCamera* c = r.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationStamp() > best->activationStamp()))
            best = c;
    }
    return best;
}

void CameraDirector::StartBlend(VirtualCamera* previous, float duration) {
    // With no view shown yet there is nothing to blend from, so the first camera cuts whatever its
    // blend time.
    if (duration <= 0 || !hasView_) {
        blendDuration_ = blendElapsed_ = 0;
        from_.reset();
        return;
    }
    // blending() still describes the old blend here, as blendDuration_ is overwritten only below.
    if (blending() || !previous || !previous->isActiveAndEnabled()) {
        // Start from the view as last shown: an interrupted blend, or a camera gone.
        from_.reset();
        fromState_ = view_;
    } else {
        from_ = Ref<VirtualCamera>(previous);
        fromState_ = previous->state();
    }
    blendElapsed_ = 0;
    blendDuration_ = duration;
}

void CameraDirector::Step(float dt) {
    std::erase_if(active_, [](const Ref<VirtualCamera>& r) { return !r; });
    for (const auto& r : active_)
        if (VirtualCamera* c = r.get(); c->isActiveAndEnabled())
            c->UpdateState(dt, c->needsSnap());

    VirtualCamera* best = PickLive();
    VirtualCamera* previous = live_.get();
    if (best != previous) {
        live_ = Ref<VirtualCamera>(best);
        if (best)
            StartBlend(previous, best->blendInTime >= 0 ? best->blendInTime : defaultBlend);
        else
            blendDuration_ = blendElapsed_ = 0;
    } else if (blending()) {
        // The step that switches adds no time and shows the start view. With dt 0.25 and a blend
        // of 1 second, the fourth step after it ends the blend.
        blendElapsed_ += std::max(dt, 0.0f);
        // A little slack so a blend of whole frames ends on its last frame despite rounding.
        if (blendElapsed_ + 1e-5f >= blendDuration_) {
            blendDuration_ = blendElapsed_ = 0;
            from_.reset();
        }
    }
    if (!best)
        return;

    // If the old camera goes inactive during the blend, fromState_ keeps its last pose and the
    // blend carries on from there.
    if (VirtualCamera* f = from_.get(); f && f->isActiveAndEnabled())
        fromState_ = f->state();
    CameraState target = best->state();
    if (blending()) {
        float w = EaseInOut(blendElapsed_ / blendDuration_);
        view_.position = Lerp(fromState_.position, target.position, w);
        view_.rotation = Slerp(fromState_.rotation, target.rotation, w);
        view_.fieldOfView = Lerp(fromState_.fieldOfView, target.fieldOfView, w);
    } else {
        view_ = target;
    }
    hasView_ = true;

    if (Camera* out = outputCamera()) {
        // Clearance comes after the mix and is stored in view_, so a blend that starts from view_
        // begins where the camera really stood.
        view_.position = out->ClearPosition(view_.position);
        out->transform().SetPositionAndRotation(view_.position, view_.rotation);
        out->fieldOfView = view_.fieldOfView;
    }
}

void CameraDirector::SceneLoaded() {
    hasView_ = false;
    blendDuration_ = blendElapsed_ = 0;
    from_.reset();
    sceneLoaded_ = true;
}

void CameraDirector::PlaceAfterLoad() {
    if (!sceneLoaded_)
        return;
    sceneLoaded_ = false;
    // Zero seconds advance no blend, but newly enabled cameras still snap into place.
    Step(0);
}

void CameraDirector::UpdateFrame() {
    sceneLoaded_ = false;
    Step(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace platform
