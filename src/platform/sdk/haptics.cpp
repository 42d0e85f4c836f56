#include "platform/sdk/haptics.h"

#include "platform/sdk/service_recorder.h"

namespace platform {

void Haptics::Feedback(HapticType type, bool defaultToRegularVibrate, bool allowRumble,
                       Component* routineHost, int controllerId) {
    ServiceRecorder::Record("haptics", "Feedback",
                            {{"type", static_cast<int>(type)},
                             {"defaultToRegularVibrate", defaultToRegularVibrate},
                             {"allowRumble", allowRumble},
                             {"routineHost", routineHost != nullptr},
                             {"controllerId", controllerId}});
}

void Haptics::Vibrate() {
    ServiceRecorder::Record("haptics", "Vibrate");
}

}  // namespace platform
