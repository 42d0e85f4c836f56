// Plays a haptic feedback of a configured type through the haptics library. Authored events
// call "Activate", which plays the type authored in `hapticType`, or "Activate" with an
// argument, the type to play (0 selection, 1 success, 2 warning, 3 failure, 4 light, 5 medium,
// 6 heavy, 7 rigid, 8 soft impact, 9 none).
#pragma once

#include "platform/core/component.h"
#include "platform/sdk/haptics.h"

class ActivateHaptic : public platform::Component {
  public:
    /// Plays the feedback of `hapticType`.
    void Activate();
    /// Plays the feedback of `type` (code, and authored events that pass the type).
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
