// The settings window's controls: a toggle bound to one on/off setting and the volume slider.
// Each shows the saved value when its window opens and saves each change at once.
#pragma once

#include "settings/GameSettings.h"
#include "ui/WindowManager/AbstractSlider.h"
#include "ui/WindowManager/AbstractToggle.h"

class SettingToggle : public Brimwell::UserInterfaceManager::AbstractToggle {
  public:
    /// Shows the saved value (without raising a change), then listens.
    void OnEnable() override;
    void OnValueChanged(bool value) override;

    template <class V>
    void Reflect(V& v) {
        v("setting", setting);
    }

    GameSetting setting = GameSetting::Sound;
};

class VolumeSlider : public Brimwell::UserInterfaceManager::AbstractSlider {
  public:
    void OnEnable() override;
    /// The slider's value as a fraction of its range is the volume.
    void OnValueChanged(float value) override;
};
