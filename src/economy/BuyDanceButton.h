// A button that buys its dance (TryBuy): the price leaves the wallet and the authored
// `onBought` calls run (a haptic), or the counters flash red when it is short.
#pragma once

#include "economy/SellableDance.h"
#include "platform/assets/authored_event.h"
#include "platform/assets/ref_fields.h"
#include "ui/WindowManager/AbstractButton.h"

class BuyDanceButton : public Brimwell::UserInterfaceManager::AbstractButton {
  public:
    const platform::AssetRef<SellableDance>& Dance() const { return dance; }
    void SetDance(platform::AssetRef<SellableDance> d) { dance = std::move(d); }

    void OnButtonClick() override;

    /// Authored calls run after each purchase that went through.
    platform::AuthoredEvent onBought;

    template <class V>
    void Reflect(V& v) {
        v("dance", dance);
        v("onBought", onBought);
    }

  private:
    platform::AssetRef<SellableDance> dance;
};
