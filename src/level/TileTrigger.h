// On the player character: reacts when the character's trigger volume enters a marker of the
// track. A camera marker switches the follow camera, the finish tile wins the level, and a
// collider tagged "ReloadLevel" reloads the scene at once. Nothing reacts after the finish.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/di/container.h"

class PlayerMovement;
class CameraController;

class TileTrigger : public platform::Component {
  public:
    platform::Ref<PlayerMovement> movement;

    void OnTriggerEnter(platform::Collider& other) override;
    void InjectFields(platform::Injector& in) override { in(cameraController); }
    bool ReceivesFrameHooks() const override { return false; }
    bool IsWin() const { return isWin; }

    template <class V>
    void Reflect(V& v) {
        v("movement", movement);
    }

  private:
    platform::Ref<CameraController> cameraController;
    bool isWin = false;
};
