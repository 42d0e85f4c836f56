// The player's settings: sound effects, music and haptics on or off and one volume, kept in
// the persistent prefs ("Sound", "Music", "Haptics" as 1 or 0, "Volume" 0 to 100; absent
// means on and full) and applied to the engine's sound and haptics. Read at start-up; every
// change is written at once and applied at once.
#pragma once

#include <string>

enum class GameSetting { Sound = 0, Music = 1, Haptics = 2 };
constexpr bool IsKnownValue(GameSetting s) {
    return static_cast<int>(s) >= 0 && static_cast<int>(s) <= 2;
}

class GameSettings {
  public:
    static constexpr const char* SOUND_KEY = "Sound";
    static constexpr const char* MUSIC_KEY = "Music";
    static constexpr const char* HAPTICS_KEY = "Haptics";
    static constexpr const char* VOLUME_KEY = "Volume";

    static bool IsOn(GameSetting setting);
    static void Set(GameSetting setting, bool on);
    /// 0 to 1.
    static float Volume();
    static void SetVolume(float volume);
    /// Applies what the prefs hold to the engine's sound and haptics.
    static void ApplySaved();
};
