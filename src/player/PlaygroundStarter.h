// Starts the hamster's run on the scene's first frame (the playground has no start button).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

class PlayerMovement;

class PlaygroundStarter : public platform::Component {
  public:
    platform::Ref<PlayerMovement> movement;

    void OnFirstFrame() override;

    template <class V>
    void Reflect(V& v) {
        v("movement", movement);
    }
};
