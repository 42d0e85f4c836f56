// Plays the haptic feedback of the ActivateHaptic on the same object each time the button on
// that object is clicked.
#pragma once

#include "services/ActivateHaptic.h"
#include "ui/WindowManager/AbstractButton.h"

class ButtonHaptic : public Brimwell::UserInterfaceManager::AbstractButton {
  public:
    /// The button step first, then finds the ActivateHaptic (adding one if the object has
    /// none).
    void OnCreate() override;
    void OnButtonClick() override;

  private:
    platform::Ref<ActivateHaptic> haptic;
};
