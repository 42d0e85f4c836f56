// The output camera: where the scene is seen from (its transform) and the lens. The renderer
// draws through the main camera; the camera director moves it to follow the live virtual
// camera.
#pragma once

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace platform {

class Camera : public Component {
  public:
    /// Vertical field of view in degrees (typically 40..70).
    float fieldOfView = 60;
    /// Near and far clip distances in world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    template <class V>
    void Reflect(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
    }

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
