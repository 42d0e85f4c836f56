// Base of the game's tween components: the settings every kind shares, the handle of the tween
// that runs, and the one protocol for starting, interrupting, reversing and completing. Placed
// alone it runs only the common preamble of an execution and starts no tween.
#pragma once

#include "platform/assets/authored_event.h"
#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "ui/WindowManager/IWindowTween.h"

// A window tween too, so tween-animated windows (which know only that interface) can play it.
class TweenBase : public platform::Component, public Brimwell::UserInterfaceManager::IWindowTween {
  public:
    /// Raised each time an execution starts.
    platform::AuthoredEvent onStart;
    /// Raised when a tween of this component completes.
    platform::AuthoredEvent onComplete;

    /// The library animates; the component itself has nothing to do each frame.
    bool ReceivesFrameHooks() const override { return false; }

    /// True from the completion of the last tween until the next execution starts.
    bool IsCompleted() const override { return isCompleted_; }

    /// Plays forward (`straight`: start value to end value) or backward. The base runs the
    /// interruption guard and the common preamble; each kind adds its snap and its tween.
    void Execute(bool straight) override;
    /// Rewinds the current tween to its beginning (delay included) and leaves it paused.
    virtual void Stop();
    /// Kills the current tween without completing it.
    virtual void Kill();
    virtual void Pause();
    /// The completion step; the tween's completion callback calls it.
    virtual void OnCompleted();

    /// Authored fields, read from scene files (or by code through platform::ReadJson).
    template <class V>
    void Reflect(V& v) {
        v("onStart", onStart);
        v("onComplete", onComplete);
        v("ignoreTimeScale", ignoreTimeScale);
        v("duration", duration);
        v("easeType", easeType);
        v("canBeInterrupted", canBeInterrupted);
        v("executeOnEnable", executeOnEnable);
        v("overrideValueOnStart", overrideValueOnStart);
        v("overrideValueOnExecute", overrideValueOnExecute);
        v("loopType", loopType);
        v("loopCount", loopCount);
    }

  protected:
    void OnEnable() override;
    void SetIsCompleted(bool completed) { isCompleted_ = completed; }

    /// Step 1 of an execution: false when a tween that may not be interrupted still plays.
    bool MayExecute() const;
    /// Gives a tween the shared settings, in order: ease, loops, time scale.
    platform::Tween& Shape(platform::Tween& tween) const;
    /// Shapes a freshly built tween, adds the completion callback that calls OnCompleted(),
    /// and stores it as the current tween.
    void Adopt(platform::Tween tween);

    bool ignoreTimeScale = false;
    float duration = 0;
    platform::Ease easeType = platform::Ease::Linear;
    bool canBeInterrupted = true;
    bool executeOnEnable = false;
    bool overrideValueOnStart = true;
    bool overrideValueOnExecute = true;
    platform::LoopType loopType = platform::LoopType::Restart;
    int loopCount = 1;  // -1 equals endless
    platform::Tween curTween;

  private:
    // Editor menu entries "Execute" and "Reverse Execute" (registered in tween_menu.h).
    void MenuExecute() { Execute(true); }
    void MenuReverseExecute() { Execute(false); }
    friend struct TweenMenu;

    bool isCompleted_ = false;
};
