// The finish tile: reaching it switches to its finish camera, marks the tutorial done and
// saves, runs the authored `onFinish` calls (the camera's moves, confetti from the pool) and
// plays its effects one after another with a wait after each.
#pragma once

#include <vector>

#include "platform/assets/authored_event.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/particles/particle_effect.h"

class WinnableTile : public platform::Component {
  public:
    /// Where the finish character ends up.
    platform::Transform* HamsterTarget() const { return hamsterTarget.get(); }

    void OnFirstFrame() override;
    /// Starts the finish (called once by the player's TileTrigger).
    void Trigger();

    template <class V>
    void Reflect(V& v) {
        v("cam", cam);
        v("hamsterTarget", hamsterTarget);
        v("delay", delay);
        v("effects", effects);
        v("onFinish", onFinish);
    }

    /// Authored calls run when the finish is reached, after the save.
    platform::AuthoredEvent onFinish;

  private:
    platform::Routine PlayEffects();

    /// The finish camera; its object is inactive until the finish is reached.
    platform::Ref<platform::VirtualCamera> cam;
    platform::Ref<platform::Transform> hamsterTarget;
    /// Seconds of scaled time waited after each effect.
    float delay = 0.25f;
    std::vector<platform::Ref<platform::ParticleEffect>> effects;
};
