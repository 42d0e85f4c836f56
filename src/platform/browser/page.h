// The page the browser build runs in: its canvas in device pixels (the CSS size times the
// device pixel ratio, followed live through resizes and turns of the phone), the safe area from
// the page's env(safe-area-inset-*), the page's pointer and touch presses, its hidden state,
// the Vibration API as the haptics motor, and the trace lines the page keeps for whoever drives
// it (window.nutrunTrace). Only the browser build has it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "platform/graphics/graphics.h"

namespace platform::browser {

/// What the page did since the last Pump.
struct PageSignals {
    /// Size changes and presses, as a window gives them (`escape` is never set: a page has no
    /// back of its own).
    graphics::WindowSignals window;
    /// The page was hidden (another tab, the phone's app switcher) since the last call.
    bool hidden = false;
};

/// Starts listening to the canvas (`#canvas`) and the page, and installs the vibration motor.
/// The browser lets sound start only from a press: every press resumes the page's audio while
/// it is suspended (window.nutrunAudioState() says "none" before any, then the context's state).
void AttachPage();
/// Sizes the canvas to its CSS box in device pixels when that changed, and collects the
/// page's presses since the last call.
PageSignals PumpPage();
/// The canvas in device pixels, as last sized.
int PageWidth();
int PageHeight();
/// The part of the canvas clear of notches and rounded corners (env(safe-area-inset-*)), in
/// pixels from the bottom-left.
Rect PageSafeArea();
/// A stream whose every line goes to the page's trace list (and nowhere else).
std::ostream& PageTraceStream();
/// Adds a sound that joined the mix to the page's list (window.nutrunAudio.sounds), at the
/// game's time `t`.
void PageSoundStarted(const std::string& path, bool music, double t);
/// Counts samples handed to the browser's audio and their loudest (window.nutrunAudio).
void PageAudioWritten(size_t samples, int peak);
/// Shows a one-line message over the page (a failure the player must see).
void ShowPageMessage(const char* message);
/// Milliseconds of the page's clock.
double PageNow();

}  // namespace platform::browser
