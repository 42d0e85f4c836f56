// Plays a haptic feedback of a configured type through the haptics library.
#pragma once

#include "platform/core/component.h"
#include "platform/sdk/haptics.h"

class ActivateHaptic : public platform::Component {
  public:
    /// Plays the feedback of `hapticType`.
    void Activate();
    /// Plays the feedback of `type`; offered to authored events.
    void Activate(platform::HapticType type);
    /// Never called: its plain vibration makes the build declare the vibration permission.
    void MainfestPermissionHolder();

    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("hapticType", hapticType);
    }

  protected:
    platform::HapticType hapticType = platform::HapticType::Selection;
};
