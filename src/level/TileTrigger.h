// On the player character: reacts when the character enters a marker of the track. The
// finish tile wins the level; a collider tagged "ReloadLevel" reloads the scene at once.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

class PlayerMovement;

class TileTrigger : public platform::Component {
  public:
    platform::Ref<PlayerMovement> movement;

    void OnTriggerEnter(platform::Collider& other) override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("movement", movement);
    }

  private:
    bool isWin = false;
};
