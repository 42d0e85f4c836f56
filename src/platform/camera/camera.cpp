#include "platform/camera/camera.h"

#include "platform/camera/camera_director.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

#include <algorithm>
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

Vec3 Camera::ClearPosition(Vec3 position) const {
    const Transform* target = clearanceTarget.get();
    if (!target || !clearanceMask)
        return position;
    // From the target out toward the camera: the first collider met is the one nearest the
    // target, and the camera comes in just in front of it.
    Vec3 from = target->position();
    Vec3 away = position - from;
    float distance = away.Length();
    if (distance <= clearanceMinDistance)
        return position;
    Vec3 dir = away * (1.0f / distance);
    RaycastHit hit;
    if (!PhysicsWorld::Get().Raycast(from, dir, distance, hit, clearanceMask))
        return position;
    constexpr float kMargin = 0.2f;  // beyond the near clip plane of the shipped cameras
    return from + dir * std::max(clearanceMinDistance, hit.distance - kMargin);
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
