#include "app/ui_click.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/selectable.h"

namespace app {

namespace {
// Pointer 0 is the finger of the script's down/up lines; a click must not move it.
constexpr int kClickPointer = 1;
}  // namespace

bool ClickButton(const std::string& name) {
    platform::EventSystem* events = platform::EventSystem::Current();
    if (!events)
        return false;
    // Buttons and toggles: the controls a click acts on.
    for (platform::Selectable* button :
         platform::Engine::Current().FindObjectsOfType<platform::Selectable>()) {
        if (button->sceneObject().name() != name || !button->IsInteractable() ||
            !dynamic_cast<platform::IPointerClickHandler*>(button))
            continue;
        for (const platform::UiDrawItem& item : events->DrawList()) {
            if (&item.graphic->sceneObject() != &button->sceneObject())
                continue;
            platform::Vec2 at = item.screenRect.center();
            platform::Input::SetPointer(kClickPointer, at, true);
            platform::Input::SetPointer(kClickPointer, at, false);
            return true;
        }
    }
    return false;
}

}  // namespace app
