// The play HUD's progress bar: how far the hamster has come from where the run began to the
// finish tile, as the width of a fill inside the bar. It never goes back (a swing or a throw
// that carries the hamster backwards does not shrink it) and is full on a win.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

class PlayerMovement;

class LevelProgress : public platform::Component {
  public:
    void OnFrame() override;

    /// 0 at the start, 1 at the finish tile.
    float Fraction() const { return fraction; }

    template <class V>
    void Reflect(V& v) {
        v("fill", fill);
    }

  private:
    /// The bar's fill: stretched from the bar's left edge to the fraction of its width.
    platform::Ref<platform::RectTransform> fill;
    platform::Ref<PlayerMovement> player;
    bool started = false;
    float startZ = 0, finishZ = 0;
    float fraction = 0;
};
