// Clicks of headless input scripts: a click on the active button (or toggle) of a given name
// goes through the UI event system as a press and release of its own pointer at its centre.
#pragma once

#include <string>

namespace app {

/// Queues the click for the next frame's input phase; false when no active button of that name
/// is on screen.
bool ClickButton(const std::string& name);

}  // namespace app
