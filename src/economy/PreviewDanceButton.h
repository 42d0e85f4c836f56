// A dance row's tap: the dances window's preview (DancePreview) plays the row's dance, bought
// or not. Buttons of the row that also show their dance call its "Preview" method.
#pragma once

#include "economy/DanceButton.h"

class PreviewDanceButton : public DanceButton {
  public:
    void OnButtonClick() override;
};
