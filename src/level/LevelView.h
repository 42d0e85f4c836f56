// A label that shows "Level N" with the shown level number, read again each time it is enabled.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class LevelView : public platform::Component {
  public:
    void OnCreate() override;
    void OnEnable() override;
    bool ReceivesFrameHooks() const override { return false; }

  private:
    platform::Ref<platform::Text> text;
};
