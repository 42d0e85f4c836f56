/*
 * Neither control keeps a copy of its setting: GameSettings is read on enable and written on
 * change.
 */
#include "settings/SettingsControls.h"

void SettingToggle::OnEnable() {
    if (toggle)
        toggle->SetIsOnWithoutNotify(GameSettings::IsOn(setting));
    AbstractToggle::OnEnable();
}

void SettingToggle::OnValueChanged(bool value) {
    GameSettings::Set(setting, value);
}

void VolumeSlider::OnEnable() {
    // Maps the volume onto the slider's own range: with limits 0 and 10, a volume of 0.5 sets 5.
    if (slider)
        slider->SetValueWithoutNotify(slider->minValue() +
                                      GameSettings::Volume() *
                                          (slider->maxValue() - slider->minValue()));
    AbstractSlider::OnEnable();
}

void VolumeSlider::OnValueChanged(float) {
    // The argument is in slider units, so the normalised value is used instead.
    GameSettings::SetVolume(slider ? slider->normalizedValue() : 1.0f);
}
