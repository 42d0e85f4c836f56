// A window animation played by the animator on the same object: a bool parameter (animOpenKey)
// opens and closes it, and the close counts as done after closeAnimTime seconds of real time,
// so a window closes while the game is paused too.
#pragma once

#include <functional>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "ui/WindowManager/IWindowAnimation.h"

namespace Brimwell::UserInterfaceManager {

class AnimationWindow : public platform::Component, public IWindowAnimation {
  public:
    /// Finds the animator on the same object (adding one if the object has none).
    void OnCreate() override;
    void OnEnable() override;
    void OpenWindow() override;
    /// Sets the parameter to false, then calls `action` after closeAnimTime real seconds (in a
    /// later routine step, never inside this call).
    void CloseWindow(std::function<void()> action) override;

    template <class V>
    void Reflect(V& v) {
        v("animOpenKey", animOpenKey);
        v("closeAnimTime", closeAnimTime);
    }

  private:
    platform::Routine CloseWindowWithDelay(std::function<void()> action);

    std::string animOpenKey = "IsOpen";
    float closeAnimTime = 0;
    platform::Ref<platform::Animator> anim;
};

}  // namespace Brimwell::UserInterfaceManager
