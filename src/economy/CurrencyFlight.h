// A picked coin on its way to the counter: a small canvas of its own with one image that a
// move-anchored tween carries from where the pickup showed on screen to the counter. Served by
// the object pool; on arrival it tells the counter and goes back.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/ui/canvas.h"
#include "tweens/MoveAnchoredTween.h"
#include "tweens/TweenBase.h"

class CurrencyFlight : public platform::Component {
  public:
    void OnCreate() override;
    void OnDestroy() override;
    bool ReceivesFrameHooks() const override { return false; }

    /// Flies from screen pixel `from` to screen pixel `to` (bottom-left origin); `arrived`
    /// runs when the move completes, then the object returns to its pool.
    void Fly(platform::Vec2 from, platform::Vec2 to, std::function<void()> arrived);

    template <class V>
    void Reflect(V& v) {
        v("move", move);
        v("extraTweens", extraTweens);
    }

  private:
    void OnArrived();

    /// Carries the image; its object's rect is anchored at the canvas's bottom-left corner.
    platform::Ref<MoveAnchoredTween> move;
    /// Played forward beside the move (a shrink, a spin).
    std::vector<platform::Ref<TweenBase>> extraTweens;
    std::function<void()> arrived;
};
