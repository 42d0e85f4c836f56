// A hookable that sets off along its spline when grabbed (every grab switches the follow on)
// and, on its first grab only, starts a set of tween components.
#pragma once

#include <vector>

#include "hookables/BaseHoockableObject.h"
#include "platform/spline/spline_follower.h"
#include "tweens/TweenBase.h"

class SplineFollowerHoockableObject : public BaseHoockableObject {
  public:
    platform::Ref<platform::SplineFollower> follower;
    std::vector<platform::Ref<TweenBase>> tweens;

    void Grab(const std::vector<platform::Transform*>& objs) override;
    bool WasGrabbed() const { return wasGrabbed; }

    template <class V>
    void Reflect(V& v) {
        BaseHoockableObject::Reflect(v);
        v("follower", follower);
        v("tweens", tweens);
    }

  private:
    bool wasGrabbed = false;
};
