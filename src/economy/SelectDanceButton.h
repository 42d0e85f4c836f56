// A button that makes its dance the chosen one (Select).
#pragma once

#include "economy/SellableDance.h"
#include "platform/assets/ref_fields.h"
#include "ui/WindowManager/AbstractButton.h"

class SelectDanceButton : public Brimwell::UserInterfaceManager::AbstractButton {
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
