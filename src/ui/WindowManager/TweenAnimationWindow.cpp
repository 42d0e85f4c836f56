#include "ui/WindowManager/TweenAnimationWindow.h"

namespace Brimwell::UserInterfaceManager {

void TweenAnimationWindow::OnEnable() {
    AnimTweens(true);
}
void TweenAnimationWindow::OpenWindow() {
    AnimTweens(true);
}

void TweenAnimationWindow::AnimTweens(bool straight) {
    for (const auto& t : tweens)
        if (IWindowTween* tween = t.get())
            tween->Execute(straight);
}

bool TweenAnimationWindow::AllTweensCompleted() const {
    // A destroyed tween has nothing left to play.
    for (const auto& t : tweens)
        if (IWindowTween* tween = t.get(); tween && !tween->IsCompleted())
            return false;
    return true;
}

void TweenAnimationWindow::CloseWindow(std::function<void()> action) {
    // A tween still playing an opening it may not interrupt closes once that opening ends,
    // so the window never switches away without its closing animation.
    std::vector<WindowTweenRef> later;
    for (const auto& t : tweens) {
        IWindowTween* tween = t.get();
        if (!tween)
            continue;
        if (tween->AcceptsExecute())
            tween->Execute(false);
        else
            later.push_back(t);
    }
    StartRoutine(CloseWindowWithDelay(std::move(later), std::move(action)));
}

platform::Routine TweenAnimationWindow::CloseWindowWithDelay(std::vector<WindowTweenRef> later,
                                                             std::function<void()> action) {
    co_await platform::WaitUntil([this] { return AllTweensCompleted(); });
    if (!later.empty()) {
        for (const auto& t : later)
            if (IWindowTween* tween = t.get())
                tween->Execute(false);
        co_await platform::WaitUntil([this] { return AllTweensCompleted(); });
    }
    if (action)
        action();
}

}  // namespace Brimwell::UserInterfaceManager
