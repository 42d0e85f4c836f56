/*
 * Drives a window's opening and closing through one animator bool, set to true on each enable, and
 * reports the close from a timed routine.
 */
#include "ui/WindowManager/AnimationWindow.h"

#include "platform/core/scene_object.h"

namespace Brimwell::UserInterfaceManager {

void AnimationWindow::OnCreate() {
    auto* a = GetComponent<platform::Animator>();
    anim = a ? a : sceneObject().AddComponent<platform::Animator>();
}

void AnimationWindow::OnEnable() {
    OpenWindow();
}

void AnimationWindow::OpenWindow() {
    if (anim)
        anim->SetBool(animOpenKey, true);
}

void AnimationWindow::CloseWindow(std::function<void()> action) {
    if (anim)
        anim->SetBool(animOpenKey, false);
    StartRoutine(CloseWindowWithDelay(std::move(action)));
}

platform::Routine AnimationWindow::CloseWindowWithDelay(std::function<void()> action) {
    // The wait is a fixed time, not tied to the animator's state, so closeAnimTime must cover the
    // closing clip.
    co_await platform::WaitSecondsRealtime(closeAnimTime);
    if (action)
        action();
}

}  // namespace Brimwell::UserInterfaceManager
