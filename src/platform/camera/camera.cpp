#include "platform/camera/camera.h"

#include "platform/camera/camera_director.h"
#include "platform/core/engine.h"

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

}  // namespace platform
