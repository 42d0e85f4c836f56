// Base of the dances window's buttons that act on one dance (buy, choose, preview): the dance
// they are for, authored as "dance" and set by the row that holds them.
#pragma once

#include <utility>

#include "economy/SellableDance.h"
#include "platform/assets/ref_fields.h"
#include "ui/WindowManager/AbstractButton.h"

class DanceButton : public Brimwell::UserInterfaceManager::AbstractButton {
  public:
    const platform::AssetRef<SellableDance>& Dance() const { return dance; }
    void SetDance(platform::AssetRef<SellableDance> d) { dance = std::move(d); }

    template <class V>
    void Reflect(V& v) {
        v("dance", dance);
    }

  protected:
    platform::AssetRef<SellableDance> dance;
};
