// Turns the play area's pointer presses into the two game-wide events. Sits on the UI element
// that takes the presses (the UI event system calls it); headless runs without a UI call the
// no-argument forms directly.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"

class PlayerInput : public platform::Component,
                    public platform::IPointerDownHandler,
                    public platform::IPointerUpHandler {
  public:
    static inline platform::Event<> onPointerDown;
    static inline platform::Event<> onPointerUp;

    /// A pointer went down on the element; which pointer, and where, does not matter.
    void OnPointerDown(const platform::PointerEventData&) override { OnPointerDown(); }
    /// A pointer that went down on the element was released.
    void OnPointerUp(const platform::PointerEventData&) override { OnPointerUp(); }
    void OnPointerDown() { onPointerDown.Invoke(); }
    void OnPointerUp() { onPointerUp.Invoke(); }

    bool ReceivesFrameHooks() const override { return false; }
};
