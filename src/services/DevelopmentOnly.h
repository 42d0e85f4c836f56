// Keeps its object only in development runs (`--development`): anywhere else the object is
// switched off when it is created (the frame counter, say).
#pragma once

#include "platform/core/component.h"

class DevelopmentOnly : public platform::Component {
  public:
    void OnCreate() override;
    bool ReceivesFrameHooks() const override { return false; }
};
