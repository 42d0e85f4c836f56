// Reports the start of the game to the publisher's analytics SDK on its first frame.
#pragma once

#include "platform/core/component.h"

class TarsenInitializer : public platform::Component {
  public:
    bool ReceivesFrameHooks() const override { return false; }

  protected:
    void OnFirstFrame() override;
};
