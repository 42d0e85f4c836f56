// File names of the UI toolkit's components, so scenes and prefabs can create them, and the
// toolkit's systems of every engine.
#include "platform/assets/component_registration.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

NUTRUN_COMPONENT_NAMED(platform::RectTransform, "RectTransform");
NUTRUN_COMPONENT_NAMED(platform::Canvas, "Canvas");
NUTRUN_COMPONENT_NAMED(platform::Image, "Image");
NUTRUN_COMPONENT_NAMED(platform::Text, "Text");
NUTRUN_COMPONENT_NAMED(platform::Button, "Button");
NUTRUN_COMPONENT_NAMED(platform::Slider, "Slider");
NUTRUN_COMPONENT_NAMED(platform::Toggle, "Toggle");

namespace {
// Every engine gets its screen, pointer input and event system up front: made on first use they
// could be added to the engine's list of systems while the frame walks it.
[[maybe_unused]] const bool installed = [] {
    platform::Engine::AddSetupHook([](platform::Engine& engine) {
        engine.System<platform::ScreenState>();
        engine.System<platform::InputSystem>();
        engine.System<platform::EventSystem>();
    });
    return true;
}();
}  // namespace
