// Moves, turns and scales its object's local values toward those of another transform, and
// back to the values it had when it was created.
#pragma once

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/vec.h"
#include "tweens/TweenBase.h"

class TransformTween : public TweenBase {
  public:
    void Execute(bool straight) override;

    template <class V>
    void Reflect(V& v) {
        TweenBase::Reflect(v);
        v("needMove", needMove);
        v("needRotate", needRotate);
        v("needScale", needScale);
        v("end", end);
    }

  protected:
    void OnCreate() override;

    bool needMove = true;
    bool needRotate = true;
    bool needScale = false;
    platform::Ref<platform::Transform> end;
    // Recorded on creation.
    platform::Vec3 startPos{};
    platform::Vec3 startRotation{};
    platform::Vec3 startScale{};

  private:
    /// Sets the enabled channels to the recorded start values (`straight`) or to `end`'s.
    void ResetTransform(bool straight);
};
