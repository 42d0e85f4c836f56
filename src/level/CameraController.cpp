/*
 * Drives a separate target object that the virtual cameras follow and look at in place of the
 * player. OnFirstFrame creates it, OnFrame moves it by the last follow type, and SetCamera changes
 * that type and the active camera objects. A loss sets isDead, which freezes the target. Two
 * smaller components tie their own objects to the main camera's position or rotation.
 */
#include "level/CameraController.h"

#include "level/CameraTypeHolder.h"
#include "level/GameOverListener.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

using namespace platform;

void CameraController::OnFirstFrame() {
    SceneObject* o = sceneObject().engine().CreateObject("Camera Target");
    target = &o->transform();
    Vec3 p = player ? player->position() : Vec3{};
    target->SetPosition(p);
    defaultX = p.x;
    GameOverListener::onLose.Subscribe(this, &CameraController::OnGameOver);
}

void CameraController::OnDestroy() {
    // The event is static and outlives this component, so the subscription must end with it.
    GameOverListener::onLose.Unsubscribe(this, &CameraController::OnGameOver);
}

void CameraController::OnGameOver() {
    isDead = true;
}

void CameraController::OnFrame() {
    Transform* t = target.get();
    Transform* p = player.get();
    if (isDead || !t || !p)
        return;
    // Behind ignores sideways and vertical movement: with defaultX 0, newY 4 and the player at (2,
    // 1, 30), the target goes to (0, 4, 30).
    if (lastType == CameraFollowType::Side || lastType == CameraFollowType::Win)
        t->SetPosition(p->position());
    else
        t->SetPosition({defaultX, newY, p->position().z});
}

void CameraController::SetCamera(const CameraTypeHolder& holder) {
    for (FollowCamera& entry : cameras) {
        VirtualCamera* cam = entry.Camera.get();
        if (!cam)
            continue;
        cam->sceneObject().SetActive(entry.Type == holder.CameraType());
        cam->Follow(target.get());
        cam->LookAt(target.get());
    }
    lastType = holder.CameraType();
    // A marker at height 5 with diffY 3 gives newY 2. The other types do not read newY.
    if (lastType == CameraFollowType::Behind)
        newY = holder.transform().position().y - diffY;
}

void CameraFollower::OnCreate() {
    if (Camera* main = Camera::main())
        cam = &main->transform();
    // Camera minus object, hence the subtraction in OnFrame: camera z 10 and object z 4 store 6,
    // so a camera at 15 puts the object at 9.
    if (cam)
        offsetPosition = cam->position() - transform().position();
}

void CameraFollower::OnFrame() {
    if (followPosition && cam)
        transform().SetPosition(cam->position() - offsetPosition);
}

void AlwaysLookAtCamera::OnFirstFrame() {
    if (Camera* main = Camera::main())
        cam = &main->transform();
}

void AlwaysLookAtCamera::OnLateFrame() {
    if (cam)
        transform().SetRotation(cam->rotation());
}
