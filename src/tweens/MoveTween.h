// Moves its object's position (local or world) between two points.
#pragma once

#include "platform/math/vec.h"
#include "tweens/TweenBase.h"

class MoveTween : public TweenBase {
  public:
    void Execute(bool straight) override;

    template <class V>
    void Reflect(V& v) {
        TweenBase::Reflect(v);
        v("useLocalSpace", useLocalSpace);
        v("startPosition", startPosition);
        v("endPosition", endPosition);
    }

  protected:
    void OnCreate() override;

    bool useLocalSpace = true;
    platform::Vec3 startPosition{};
    platform::Vec3 endPosition{};

  private:
    /// Puts the object at the start (`straight`) or end position.
    void ResetPosition(bool straight);
};
