// A button that buys its dance (TryBuy): the price leaves the wallet and the authored
// `onBought` calls run (a haptic), or the counters flash red when it is short.
#pragma once

#include "economy/DanceButton.h"
#include "platform/assets/authored_event.h"

class BuyDanceButton : public DanceButton {
  public:
    void OnButtonClick() override;

    /// Authored calls run after each purchase that went through.
    platform::AuthoredEvent onBought;

    template <class V>
    void Reflect(V& v) {
        DanceButton::Reflect(v);
        v("onBought", onBought);
    }
};
