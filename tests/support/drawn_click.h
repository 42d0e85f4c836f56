// A press and release on a control where the UI last drew it, as a finger taps it, for tests
// that play whole windows rather than build their own elements.
#pragma once

#include <string>

#include "platform/core/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"

namespace testing_support {

/// Presses at the centre of the drawn control named `name`, runs `frame`, releases there, runs
/// `frame` again; false when nothing of that name was drawn.
template <class RunFrame>
bool ClickDrawn(const std::string& name, RunFrame frame) {
    for (const platform::UiDrawItem& item : platform::EventSystem::Current()->DrawList())
        if (item.graphic->sceneObject().name() == name) {
            platform::Input::SetPointer(item.screenRect.center(), true);
            frame();
            platform::Input::SetPointer(item.screenRect.center(), false);
            frame();
            return true;
        }
    return false;
}

}  // namespace testing_support
