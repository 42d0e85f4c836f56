/*
 * Copies the position of the camera controller's player onto this object, and leaves it where it
 * is while either is missing.
 */
#include "player/PlayerFollower.h"

#include "level/CameraController.h"

void PlayerFollower::InjectFields(platform::Injector& injector) {
    injector(controller);
}

void PlayerFollower::OnFrame() {
    CameraController* c = controller.get();
    if (!c || !c->Player())
        return;
    transform().SetPosition(c->Player()->position());
}
