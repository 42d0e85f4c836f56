// Scales its object's local scale between two values.
#pragma once

#include "platform/math/vec.h"
#include "tweens/TweenBase.h"

class ScaleTween : public TweenBase {
  public:
    void Execute(bool straight) override;

    template <class V>
    void Reflect(V& v) {
        TweenBase::Reflect(v);
        v("startScale", startScale);
        v("endScale", endScale);
    }

  protected:
    void OnCreate() override;

    // Left unset, this is zero, and overrideValueOnStart, on by default, applies it on creation:
    // the object stays collapsed until something scales it up.
    platform::Vec3 startScale{};
    platform::Vec3 endScale{};

  private:
    void ResetScale(bool straight);
};
