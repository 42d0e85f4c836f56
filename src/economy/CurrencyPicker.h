// On the collector (the player's capsule): a pickup whose collider it enters raises the
// balance by the pickup's amount and is hidden. Each pickup is announced first, with where it
// was (counters send a nut flying from there), and runs the authored `onPickup` calls (a
// haptic).
#pragma once

#include "platform/assets/authored_event.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "save/CurrencyType.h"

class CurrencyPicker : public platform::Component {
  public:
    /// Raised for each pickup before the balance changes: its currency and world position.
    static inline platform::Event<CurrencyType, platform::Vec3> onPicked;
    /// Authored calls run after each pickup.
    platform::AuthoredEvent onPickup;

    void OnTriggerEnter(platform::Collider& other) override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("onPickup", onPickup);
    }
};
