/*
 * Tests the build kind once, on creation, and deactivates the object without destroying it.
 */
#include "services/DevelopmentOnly.h"

#include "platform/core/app.h"
#include "platform/core/scene_object.h"

void DevelopmentOnly::OnCreate() {
    if (!platform::App::IsDevelopmentBuild())
        sceneObject().SetActive(false);
}
