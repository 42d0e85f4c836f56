// Base of button components: calls OnButtonClick on each click of the button on the same
// object while this component is enabled.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace Brimwell::UserInterfaceManager {

class AbstractButton : public platform::Component {
  public:
    /// Finds the button on the same object (adding one if the object has none). Subclasses
    /// that extend this step call it first.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Runs on each click while the component is enabled.
    virtual void OnButtonClick() = 0;

  protected:
    platform::Ref<platform::Button> btn;
};

}  // namespace Brimwell::UserInterfaceManager
