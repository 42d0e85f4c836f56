// Starts the attribution SDK when created.
#pragma once

#include <string>

#include "platform/core/component.h"

class AdjustInit : public platform::Component {
  public:
    bool ReceivesFrameHooks() const override { return false; }

  protected:
    void OnCreate() override;

  private:
    // Takes the token as an argument, so the settings must be loaded and checked before the call.
    void InitAdjust(const std::string& adjustAppToken);
};
