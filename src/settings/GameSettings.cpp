/*
 * Keeps no state of its own: getters read the prefs on each call, and setters write one key and
 * then re-apply all the settings through ApplySaved.
 */
#include "settings/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/prefs.h"
#include "platform/sdk/haptics.h"

namespace {
const char* KeyOf(GameSetting s) {
    switch (s) {
        case GameSetting::Sound:
            return GameSettings::SOUND_KEY;
        case GameSetting::Music:
            return GameSettings::MUSIC_KEY;
        case GameSetting::Haptics:
            return GameSettings::HAPTICS_KEY;
    }
    // Reached only by a value outside the enum, such as a bad integer cast to it, which then
    // counts as Sound.
    return GameSettings::SOUND_KEY;
}
}  // namespace

bool GameSettings::IsOn(GameSetting setting) {
    return platform::Prefs::GetInt(KeyOf(setting), 1) != 0;
}

void GameSettings::Set(GameSetting setting, bool on) {
    platform::Prefs::SetInt(KeyOf(setting), on ? 1 : 0);
    ApplySaved();
}

float GameSettings::Volume() {
    // Clamped on reading too, so a stored 250 gives 1.0 and a stored -5 gives 0.
    return static_cast<float>(std::clamp(platform::Prefs::GetInt(VOLUME_KEY, 100), 0, 100)) /
           100.0f;
}

void GameSettings::SetVolume(float volume) {
    // Rounds to the nearest percent: 0.996 is stored as 100, where truncation would give 99.
    platform::Prefs::SetInt(VOLUME_KEY,
                            static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100)));
    ApplySaved();
}

void GameSettings::ApplySaved() {
    platform::audio::AudioSystem::Get().Apply(
        {IsOn(GameSetting::Sound), IsOn(GameSetting::Music), Volume()});
    platform::Haptics::SetEnabled(IsOn(GameSetting::Haptics));
}
