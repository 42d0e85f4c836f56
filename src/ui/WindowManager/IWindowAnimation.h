// How a window opens and closes. Implementations also open whenever their object is enabled,
// so activating a window's object is what opens it.
#pragma once

#include <functional>

namespace Brimwell::UserInterfaceManager {

class IWindowAnimation {
  public:
    virtual ~IWindowAnimation() = default;
    /// Plays the opening animation.
    virtual void OpenWindow() = 0;
    /// Plays the closing animation, then calls `action` (may be empty) once the window may be
    /// hidden.
    virtual void CloseWindow(std::function<void()> action) = 0;
};

}  // namespace Brimwell::UserInterfaceManager
