// The page the browser build runs in: its canvas in device pixels (the CSS size times the
// device pixel ratio, followed live through resizes and turns of the phone), the safe area from
// the page's env(safe-area-inset-*), the page's pointer and touch presses, its hidden state,
// the Vibration API as the haptics motor, and the trace lines the page keeps for whoever drives
// it (window.nutrunTrace). Only the browser build has it.
#pragma once

#include <iosfwd>

#include "platform/graphics/graphics.h"

namespace platform::browser {

/// What the page did since the last Pump, beyond input.
struct PageSignals {
    bool resized = false;
    /// The page was hidden (another tab, the phone's app switcher) since the last call.
    bool hidden = false;
};

/// Starts listening to the canvas (`#canvas`) and the page, and installs the vibration motor.
void AttachPage();
/// Sizes the canvas to its CSS box in device pixels when that changed, and sets Screen and its
/// safe area from it; then hands the queued presses to the engine's input.
PageSignals PumpPage();
/// A stream whose every line goes to the page's trace list (and nowhere else).
std::ostream& PageTraceStream();
/// Shows a one-line message over the page (a failure the player must see).
void ShowPageMessage(const char* message);
/// Milliseconds of the page's clock.
double PageNow();

}  // namespace platform::browser
