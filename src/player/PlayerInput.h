// Turns the play area's pointer presses into the two game-wide events. Sits on the UI element
// that takes the presses; headless runs call OnPointerDown/OnPointerUp directly.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

class PlayerInput : public platform::Component {
  public:
    static inline platform::Event<> onPointerDown;
    static inline platform::Event<> onPointerUp;

    /// A pointer went down on the element; which pointer, and where, does not matter.
    void OnPointerDown() { onPointerDown.Invoke(); }
    /// A pointer that went down on the element was released.
    void OnPointerUp() { onPointerUp.Invoke(); }

    bool ReceivesFrameHooks() const override { return false; }
};
