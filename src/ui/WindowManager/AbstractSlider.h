// Base of slider components: calls OnValueChanged with the slider's new value whenever the
// slider on the same object changes while this component is enabled.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/slider.h"

namespace Brimwell::UserInterfaceManager {

class AbstractSlider : public platform::Component {
  public:
    /// Finds the slider on the same object (adding one if the object has none).
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnValueChanged(float value) = 0;

  protected:
    platform::Ref<platform::Slider> slider;
};

}  // namespace Brimwell::UserInterfaceManager
