// On the collector (the player's capsule): a pickup whose collider it enters raises the
// balance by the pickup's amount and is hidden.
#pragma once

#include "platform/core/component.h"

class CurrencyPicker : public platform::Component {
  public:
    void OnTriggerEnter(platform::Collider& other) override;
    bool ReceivesFrameHooks() const override { return false; }
};
