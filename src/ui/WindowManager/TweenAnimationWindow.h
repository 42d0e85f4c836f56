// A window animation made of tweens: all play forward to open and backward to close; the close
// finishes when every tween reports completion.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "ui/WindowManager/IWindowAnimation.h"
#include "ui/WindowManager/IWindowTween.h"

namespace Brimwell::UserInterfaceManager {

class TweenAnimationWindow : public platform::Component, public IWindowAnimation {
  public:
    void OnEnable() override;
    void OpenWindow() override;
    /// Plays the tweens backward, then calls `action` once all of them have completed (tested
    /// once per frame; a tween that never completes keeps the window from closing). A tween
    /// that refuses the backward play (its opening may not be interrupted) finishes opening,
    /// then plays backward.
    void CloseWindow(std::function<void()> action) override;

    /// Code set-up (scenes author the field).
    void SetTweens(std::vector<WindowTweenRef> t) { tweens = std::move(t); }

    template <class V>
    void Reflect(V& v) {
        v("tweens", tweens);
    }

  private:
    void AnimTweens(bool straight);
    bool AllTweensCompleted() const;
    platform::Routine CloseWindowWithDelay(std::function<void()> action);

    std::vector<WindowTweenRef> tweens;
};

}  // namespace Brimwell::UserInterfaceManager
