// Settles a level's outcome: the first of WinGame and LoseGame called in a level counts, the
// rest are ignored. Shows the result window, raises onLose or onWin and runs the authored
// calls of that outcome (a haptic), then reports to analytics; on the first frame it reports
// the level start once the tutorial is done.
#pragma once

#include "platform/assets/authored_event.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/di/container.h"
#include "ui/WindowManager/WindowData.h"
#include "ui/WindowManager/WindowsController.h"

class GameOverListener : public platform::Component {
  public:
    static inline platform::Event<> onLose;
    static inline platform::Event<> onWin;
    /// Authored calls run once the outcome is settled, after the static event.
    platform::AuthoredEvent onWinEvent;
    platform::AuthoredEvent onLoseEvent;

    void WinGame();
    void LoseGame();
    bool IsGameOver() const { return gameIsOver; }

    void OnFirstFrame() override;
    /// The window manager of the scene; a scene without one (the playground) still settles
    /// its outcome, so a missing binding is no error here.
    void InjectFields(platform::Injector& in) override {
        controller = in.container().TryResolve<Brimwell::UserInterfaceManager::WindowsController>();
    }
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("loseWindow", loseWindow);
        v("winWindow", winWindow);
        v("onWinEvent", onWinEvent);
        v("onLoseEvent", onLoseEvent);
    }

  private:
    void ShowWindow(const Brimwell::UserInterfaceManager::WindowDataRef& window);

    Brimwell::UserInterfaceManager::WindowDataRef loseWindow;
    Brimwell::UserInterfaceManager::WindowDataRef winWindow;
    platform::Ref<Brimwell::UserInterfaceManager::WindowsController> controller;
    bool gameIsOver = false;
};
