// A hookable that starts one tween component on its first grab.
#pragma once

#include "hookables/BaseHoockableObject.h"
#include "tweens/TweenBase.h"

class TweenHoockableObject : public BaseHoockableObject {
  public:
    platform::Ref<TweenBase> tween;

    void Grab(const std::vector<platform::Transform*>& objs) override;
    bool WasGrabbed() const { return wasGrabbed; }

    template <class V>
    void Reflect(V& v) {
        BaseHoockableObject::Reflect(v);
        v("tween", tween);
    }

  private:
    bool wasGrabbed = false;
};
