// The follow-camera controller of a level: knows the transform that stands for the hamster.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class CameraController : public platform::Component {
  public:
    /// The player character's transform.
    platform::Transform* Player() const { return player.get(); }
    void SetPlayer(platform::Transform* t) { player = t; }

    template <class V>
    void Reflect(V& v) {
        v("player", player);
    }

  private:
    platform::Ref<platform::Transform> player;
};
