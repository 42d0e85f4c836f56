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
    // A tween still playing an opening it may not interrupt refuses the backward run: it ends
    // its opening, and the close finishes then, without a closing animation for it.
    AnimTweens(false);
    StartRoutine(CloseWindowWithDelay(std::move(action)));
}

platform::Routine TweenAnimationWindow::CloseWindowWithDelay(std::function<void()> action) {
    co_await platform::WaitUntil([this] { return AllTweensCompleted(); });
    if (action)
        action();
}

}  // namespace Brimwell::UserInterfaceManager
