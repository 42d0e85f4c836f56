// The haptics library: feedback of a type and plain device vibration. Every call is recorded
// (service "haptics") for tests and the log; a platform with a motor (the browser's Vibration
// API) also plays it there. Headless and desktop runs have none. The player can turn haptics
// off (per engine); then calls go nowhere.
#pragma once

namespace platform {

class Component;

/// The library's haptic types, by value.
enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};
constexpr bool IsKnownValue(HapticType t) {
    return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 9;
}

class Haptics {
  public:
    /// Plays feedback of `type`. `defaultToRegularVibrate`: fall back to a plain vibration on
    /// devices without haptics; `allowRumble`: also rumble a gamepad; `routineHost`: component
    /// to run delayed work on (none here); `controllerId`: gamepad, -1 for all.
    static void Feedback(HapticType type, bool defaultToRegularVibrate = false,
                         bool allowRumble = true, Component* routineHost = nullptr,
                         int controllerId = -1);
    /// A plain device vibration.
    static void Vibrate();
    /// The player's choice: with haptics off no call reaches the device (or the recorder).
    static void SetEnabled(bool on);
    static bool enabled();

    /// What plays feedback on a device: `type`, or a plain vibration when `plain`.
    using Motor = void (*)(HapticType type, bool plain);
    /// Installs the process's motor (null for none).
    static void SetMotor(Motor motor);
};

}  // namespace platform
