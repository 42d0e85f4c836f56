// Fits its UI element to the screen's safe area (the part free of notches and rounded
// corners) by setting its anchors, once, on creation.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace Brimwell {

class SafeArea : public platform::Component {
  public:
    void OnCreate() override;
    bool ReceivesFrameHooks() const override { return false; }

  private:
    void SetSafeArea();
    platform::Ref<platform::RectTransform> rect;
};

}  // namespace Brimwell
