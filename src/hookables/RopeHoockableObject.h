// A hookable that swings about its local x axis once first grabbed, following two authored
// curves of angle (degrees) against time (seconds): toward the end, then back, each half
// swing `time` long, for as long as the component stays enabled.
#pragma once

#include "hookables/BaseHoockableObject.h"
#include "platform/animation/animation_curve.h"
#include "platform/core/routine.h"

class RopeHoockableObject : public BaseHoockableObject {
  public:
    void Grab(const std::vector<platform::Transform*>& objs) override;

    template <class V>
    void Reflect(V& v) {
        BaseHoockableObject::Reflect(v);
        v("moveToEndCurve", moveToEndCurve);
        v("moveToStartCurve", moveToStartCurve);
        v("time", time);
    }

    platform::AnimationCurve moveToEndCurve;
    platform::AnimationCurve moveToStartCurve;
    float time = 2;

    bool IsStarted() const { return isStarted; }
    bool MoveToEnd() const { return moveToEnd; }
    platform::Vec3 LocalRot() const { return localRot; }

  protected:
    void FirstFrameSetup() override;

  private:
    platform::Routine Swing();

    bool isStarted = false;
    bool moveToEnd = true;
    platform::Vec3 localRot{};
};
