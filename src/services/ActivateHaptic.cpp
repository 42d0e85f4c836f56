#include "services/ActivateHaptic.h"

#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(ActivateHaptic)
    .Method("Activate", static_cast<void (ActivateHaptic::*)()>(&ActivateHaptic::Activate));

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
