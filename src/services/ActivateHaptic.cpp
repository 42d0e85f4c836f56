#include "services/ActivateHaptic.h"

void ActivateHaptic::Activate() {
    Activate(hapticType);
}

void ActivateHaptic::Activate(platform::HapticType type) {
    // No fallback vibration, no gamepad rumble, no routine host, every controller.
    platform::Haptics::Feedback(type, false, false, nullptr, -1);
}

void ActivateHaptic::MainfestPermissionHolder() {
    platform::Haptics::Vibrate();
}
