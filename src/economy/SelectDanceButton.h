// A button that makes its dance the chosen one (Select).
#pragma once

#include "economy/DanceButton.h"

class SelectDanceButton : public DanceButton {
  public:
    void OnButtonClick() override;
};
