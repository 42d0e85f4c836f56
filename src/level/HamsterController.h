// The finish character: on a win it plays its win animation, sinks out of sight and rises at
// the finish tile's target spot (from just under it, so the player sees it come up); on a loss
// it plays its lose animation where it stands.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class HamsterController : public platform::Component {
  public:
    static constexpr float DOWN_Y_TARGET = -1000;
    static constexpr const char* WIN = "Win";
    static constexpr const char* LOSE = "Lose";

    void OnCreate() override;
    void OnDestroy() override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("movementDuration", movementDuration);
        v("riseDepth", riseDepth);
    }

  private:
    void OnWin();
    void OnLose();

    /// Seconds of the whole win move, half down and half up.
    float movementDuration = 2;
    /// World units under the finish spot that the rise starts from: a little more than the
    /// character's height, so it comes up through the ground in view instead of spending the
    /// rise far below it.
    float riseDepth = 2;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::Transform> winTarget;
};
