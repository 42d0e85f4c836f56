#include "platform/sdk/haptics.h"

#include "platform/core/engine.h"
#include "platform/sdk/service_recorder.h"

namespace platform {

namespace {
struct HapticsState : EngineSystem {
    bool enabled = true;
};
HapticsState& State() {
    return Engine::Current().System<HapticsState>();
}
}  // namespace

void Haptics::SetEnabled(bool on) {
    State().enabled = on;
}

bool Haptics::enabled() {
    return State().enabled;
}

void Haptics::Feedback(HapticType type, bool defaultToRegularVibrate, bool allowRumble,
                       Component* routineHost, int controllerId) {
    if (!enabled())
        return;
    ServiceRecorder::Record("haptics", "Feedback",
                            {{"type", static_cast<int>(type)},
                             {"defaultToRegularVibrate", defaultToRegularVibrate},
                             {"allowRumble", allowRumble},
                             {"routineHost", routineHost != nullptr},
                             {"controllerId", controllerId}});
}

void Haptics::Vibrate() {
    if (!enabled())
        return;
    ServiceRecorder::Record("haptics", "Vibrate");
}

}  // namespace platform
