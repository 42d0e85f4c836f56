// Starts the social-network SDK when created.
#pragma once

#include "platform/core/component.h"

class FBInit : public platform::Component {
  public:
    bool ReceivesFrameHooks() const override { return false; }

  protected:
    void OnCreate() override;
};
