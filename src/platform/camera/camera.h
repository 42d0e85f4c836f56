// The output camera: where the scene is seen from (its transform) and the lens. The renderer
// draws through the main camera; the camera director moves it to follow the live virtual
// camera.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/vec.h"

namespace platform {

class Camera : public Component {
  public:
    /// Vertical field of view in degrees (typically 40..70).
    float fieldOfView = 60;
    /// Near and far clip distances in world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// Kept in clear view when set: whatever collider (of the `clearanceMask` layers, triggers
    /// aside) comes between it and the camera brings the camera in front of it, but never
    /// nearer to it than `clearanceMinDistance` world units.
    Ref<Transform> clearanceTarget;
    uint32_t clearanceMask = 0;
    float clearanceMinDistance = 1.2f;

    template <class V>
    void Reflect(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("clearanceTarget", clearanceTarget);
        v("clearanceMask", clearanceMask);
        v("clearanceMinDistance", clearanceMinDistance);
    }

    /// Where the camera may stand instead of `position` so that nothing stands between it and
    /// the clearance target: `position` itself when the line is clear or there is no target.
    Vec3 ClearPosition(Vec3 position) const;

    /// The enabled camera on an active object tagged "MainCamera" (the first found), else the
    /// first enabled camera on an active object; null when there is none.
    static Camera* main();

    /// Where world point `p` shows on a screen of `width` x `height` pixels (bottom-left
    /// origin), through this camera's position, rotation and field of view; false when the
    /// point is behind the camera.
    bool WorldToScreenPoint(Vec3 p, float width, float height, Vec2& pixels) const;

    /// Makes sure the camera director runs: created here, at scene load, rather than later
    /// from inside a frame step when a first virtual camera comes on.
    void OnCreate() override;
    bool ReceivesFrameHooks() const override { return false; }
};

}  // namespace platform
