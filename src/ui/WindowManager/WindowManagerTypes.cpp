/*
 * Binds the window manager's concrete component classes to the type names used in scene and prefab
 * files.
 */
#include "ui/WindowManager/WindowManagerTypes.h"

#include "platform/assets/component_registration.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/screen.h"
#include "ui/WindowManager/AnimationWindow.h"
#include "ui/WindowManager/BackButton.h"
#include "ui/WindowManager/OpenWindowButton.h"
#include "ui/WindowManager/ReturnWindowButton.h"
#include "ui/WindowManager/SafeArea.h"
#include "ui/WindowManager/TweenAnimationWindow.h"
#include "ui/WindowManager/Window.h"
#include "ui/WindowManager/WindowsController.h"

namespace Brimwell::UserInterfaceManager {

// AbstractButton, AbstractSlider and AbstractToggle have pure virtual methods, so they cannot be
// created and have no entry. A concrete subclass needs its own, as OpenWindowButton and
// ReturnWindowButton have. Each name must stay equal to the one stored in authored files.
void RegisterWindowManagerTypes() {
    platform::RegisterComponent<AnimationWindow>("AnimationWindow");
    platform::RegisterComponent<BackButton>("BackButton");
    platform::RegisterComponent<OpenWindowButton>("OpenWindowButton");
    platform::RegisterComponent<ReturnWindowButton>("ReturnWindowButton");
    platform::RegisterComponent<SafeArea>("SafeArea");
    platform::RegisterComponent<TweenAnimationWindow>("TweenAnimationWindow");
    platform::RegisterComponent<Window>("Window");
    platform::RegisterComponent<WindowsController>("WindowsController");
}

}  // namespace Brimwell::UserInterfaceManager
