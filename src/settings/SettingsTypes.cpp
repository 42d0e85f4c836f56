/*
 * Registers both controls under their class names, exposing no methods to authored events.
 */
#include "settings/SettingsTypes.h"

#include "platform/assets/component_registration.h"
#include "settings/SettingsControls.h"

void RegisterSettingsTypes() {
    platform::RegisterComponent<SettingToggle>("SettingToggle");
    platform::RegisterComponent<VolumeSlider>("VolumeSlider");
}
