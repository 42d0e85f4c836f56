/*
 * Turns a haptics request into a recorder entry and then a call of the installed motor function,
 * if there is one. The on/off switch belongs to the current engine, while the motor pointer is
 * shared by the whole process.
 */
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
// A device is the process's, not an engine's: engines come and go over one motor.
Haptics::Motor gMotor = nullptr;
}  // namespace

void Haptics::SetMotor(Motor motor) {
    gMotor = motor;
}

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
    // The motor gets the type alone; the other four arguments end up only in the record.
    if (gMotor)
        gMotor(type, false);
}

void Haptics::Vibrate() {
    if (!enabled())
        return;
    ServiceRecorder::Record("haptics", "Vibrate");
    // The type is a filler here: the true after it asks for the plain vibration.
    if (gMotor)
        gMotor(HapticType::None, true);
}

}  // namespace platform
