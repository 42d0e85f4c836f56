// A dance row's tap: the dances window's preview (DancePreview) plays the row's dance, bought
// or not. Buttons of the row that also show their dance call its "Preview" method.
#pragma once

#include "economy/SellableDance.h"
#include "platform/assets/ref_fields.h"
#include "ui/WindowManager/AbstractButton.h"

class PreviewDanceButton : public Brimwell::UserInterfaceManager::AbstractButton {
  public:
    const platform::AssetRef<SellableDance>& Dance() const { return dance; }
    void SetDance(platform::AssetRef<SellableDance> d) { dance = std::move(d); }

    void OnButtonClick() override;

    template <class V>
    void Reflect(V& v) {
        v("dance", dance);
    }

  private:
    platform::AssetRef<SellableDance> dance;
};
