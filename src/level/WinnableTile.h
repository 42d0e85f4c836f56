// The finish tile: reaching it switches to its finish camera.
#pragma once

#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

class WinnableTile : public platform::Component {
  public:
    /// The finish camera; its object is inactive until the finish is reached.
    platform::Ref<platform::VirtualCamera> cam;

    void OnFirstFrame() override;
    /// Starts the finish (called once by the player's TileTrigger).
    void Trigger();

    template <class V>
    void Reflect(V& v) {
        v("cam", cam);
    }
};
