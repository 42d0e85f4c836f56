// Turns its object's local rotation between two sets of euler angles (degrees).
#pragma once

#include "platform/math/vec.h"
#include "tweens/TweenBase.h"

class RotationTween : public TweenBase {
  public:
    void Execute(bool straight) override;

    template <class V>
    void Reflect(V& v) {
        // Without this call the shared fields, duration and easing among them, would not be read
        // from scene files.
        TweenBase::Reflect(v);
        v("rotateMode", rotateMode);
        v("startRotation", startRotation);
        v("endRotation", endRotation);
    }

  protected:
    void OnCreate() override;

    // Affects the tween only; the snap sets the angles directly.
    platform::RotateMode rotateMode = platform::RotateMode::FastBeyond360;
    platform::Vec3 startRotation{};
    platform::Vec3 endRotation{};

  private:
    // Jumps without a tween: to startRotation for true, to endRotation for false.
    void ResetRotation(bool straight);
};
