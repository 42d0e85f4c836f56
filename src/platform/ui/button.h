// A button: raises onClick when a pointer goes down and up on it while it is interactable.
#pragma once

#include "platform/assets/authored_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
  public:
    /// Raised on each click while the button is interactable: the calls authored in the scene,
    /// then the listeners added from code.
    AuthoredEvent onClick;

    void OnPointerClick(const PointerEventData&) override;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("onClick", onClick);
    }
};

}  // namespace platform
