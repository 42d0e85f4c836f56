// Base of the controls (buttons, sliders, toggles): whether the control responds, and its
// visual state for the renderer to tint. A control that does not respond still blocks the
// pointer over its graphic.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    State state() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnDisable() override { pressed_ = false; }
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable_);
    }

  private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace platform
