// Moves a UI element's anchored position between two points. Belongs on UI elements: on an
// object without a rect transform it has no target.
#pragma once

#include "platform/math/vec.h"
#include "platform/ui/rect_transform.h"
#include "tweens/TweenBase.h"

class MoveAnchoredTween : public TweenBase {
  public:
    void Execute(bool straight) override;

    template <class V>
    void Reflect(V& v) {
        TweenBase::Reflect(v);
        v("startPosition", startPosition);
        v("endPosition", endPosition);
    }

    /// Code set-up: the two points (canvas units) of the next executions.
    void SetPositions(platform::Vec2 start, platform::Vec2 end) {
        startPosition = start;
        endPosition = end;
    }

  protected:
    void OnCreate() override;

    platform::Vec2 startPosition{};
    platform::Vec2 endPosition{};

  private:
    /// The own transform taken as a rect transform.
    platform::RectTransform* rect() const;
    void ResetPosition(bool straight);
};
