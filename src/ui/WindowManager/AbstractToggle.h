// Base of toggle components: calls OnValueChanged with the toggle's new value whenever the
// toggle on the same object changes while this component is enabled.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/toggle.h"

namespace Brimwell::UserInterfaceManager {

class AbstractToggle : public platform::Component {
  public:
    /// Finds the toggle on the same object (adding one if the object has none).
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnValueChanged(bool value) = 0;

  protected:
    platform::Ref<platform::Toggle> toggle;
};

}  // namespace Brimwell::UserInterfaceManager
