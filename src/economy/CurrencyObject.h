// On a pickup of the track: which currency it gives and how much.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "save/CurrencyType.h"

class CurrencyObject : public platform::Component {
  public:
    CurrencyType Type() const { return type; }
    int32_t Value() const { return value; }

    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("type", type);
        v("value", value);
    }

  private:
    CurrencyType type = CurrencyType::Nuts;
    int32_t value = 1;
};
