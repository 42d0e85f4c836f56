// A toggle: an on/off value flipped by each click while interactable (or set from code),
// raising onValueChanged with the new value whenever it changes.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    void OnPointerClick(const PointerEventData&) override;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("isOn", isOn_);
    }

  private:
    bool isOn_ = false;
};

}  // namespace platform
