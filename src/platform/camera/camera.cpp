#include "platform/camera/camera.h"

#include "platform/camera/camera_director.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

#include <cmath>

namespace platform {

void Camera::OnCreate() {
    sceneObject().engine().System<CameraDirector>();
}

Camera* Camera::main() {
    if (!Engine::HasCurrent())
        return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>()) {
        if (!c->enabled())
            continue;
        if (c->CompareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

bool Camera::WorldToScreenPoint(Vec3 p, float width, float height, Vec2& pixels) const {
    // The camera looks along its +z with +y up, as the renderer draws it.
    Vec3 d = transform().rotation().Inverse() * (p - transform().position());
    if (d.z <= 1e-4f || width <= 0 || height <= 0)
        return false;
    float t = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float x = d.x * t / (width / height) / d.z, y = d.y * t / d.z;
    pixels = {(x + 1) * 0.5f * width, (y + 1) * 0.5f * height};
    return true;
}

}  // namespace platform
