// A button that goes back to where its window came from: it shows the window that was current
// before its own window was shown, closing its own first (a settings window opened from the
// start window or from the pause window returns there).
#pragma once

#include "ui/WindowManager/AbstractButton.h"

namespace Brimwell::UserInterfaceManager {

class ReturnWindowButton : public AbstractButton {
  public:
    /// The base subscription, then the button becomes interactable again.
    void OnEnable() override;
    /// Does nothing when its window is not the current one, a window closes, or no window was
    /// shown before it; otherwise stops taking clicks until it is next enabled.
    void OnButtonClick() override;
};

}  // namespace Brimwell::UserInterfaceManager
