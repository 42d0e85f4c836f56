// The camera director: once per frame, after the late hooks (the engine's camera step), picks
// the live virtual camera — the highest priority among the active ones, ties going to the one
// activated last — and moves the output camera to it. A change of live camera blends from the
// previous view over the new camera's blend time (ease in and out); a switch during a blend
// starts from wherever the blend had got to. With no active virtual camera the output camera
// stays where it is. A scene load cuts: the new scene's first live camera is shown at once,
// never blended from the last scene's view, and the output camera is placed on it before the
// frame that loaded the scene is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/engine.h"

namespace platform {

class CameraDirector : public EngineSystem {
  public:
    /// Seconds of a blend for cameras that do not set their own; 0 cuts.
    float defaultBlend = 1.0f;
    /// Blends and damping on real time (a paused game still blends) instead of scaled time.
    bool ignoreTimeScale = false;

    /// The camera moved to the live view. When none is set, the main camera (Camera::main),
    /// looked up again only once the one found stops being active and enabled.
    void SetOutputCamera(Camera* camera) { output_ = Ref<Camera>(camera); }
    Camera* outputCamera() const;

    VirtualCamera* liveCamera() const { return live_.get(); }
    /// The camera being blended from (null when not blending, or when the blend starts from a
    /// frozen view: a camera that has gone, or an interrupted blend).
    VirtualCamera* blendingFrom() const { return blending() ? from_.get() : nullptr; }
    bool blending() const { return blendDuration_ > 0; }
    /// 0..1 through the blend in progress; 1 when not blending.
    float blendProgress() const;
    /// The view written to the output camera by the last update.
    const CameraState& view() const { return view_; }

    /// One director step of `dt` seconds; the engine's camera hook calls it with the frame's
    /// delta. Tests may call it directly.
    void Step(float dt);
    /// The frame's camera step: Step with the frame's delta (scaled, or real).
    void UpdateFrame();
    /// A scene was loaded: the view of the scene before is dropped, so the next live camera
    /// is cut to.
    void SceneLoaded();
    /// After the frame's end: when a scene was loaded, places the output camera on the new
    /// scene's live camera at once, so the frame drawn next already shows the new scene.
    void PlaceAfterLoad();

    /// Called by virtual cameras as they become active / inactive. Returns the activation
    /// stamp (larger is more recent).
    uint64_t Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    /// The active virtual cameras, in activation order.
    std::vector<VirtualCamera*> activeCameras() const;

  private:
    VirtualCamera* PickLive() const;
    void StartBlend(VirtualCamera* previous, float duration);

    std::vector<Ref<VirtualCamera>> active_;
    uint64_t nextStamp_ = 1;
    Ref<Camera> output_;
    mutable Ref<Camera> mainCache_;
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;
    CameraState fromState_;  // the blend's start view, kept current while `from_` is active
    CameraState view_;
    bool hasView_ = false;
    bool sceneLoaded_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
};

}  // namespace platform
