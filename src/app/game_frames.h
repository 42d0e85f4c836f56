// The window and the browser draw when the display lets them, which on a slow machine or a busy
// page is 20 frames a second or fewer. The game is played in frames of about one tick of its
// own frame rate whatever the display's rate: a long displayed frame runs as several equal
// game frames of about a tick, so the hamster's run, its animation and its balance follow the same
// course as at the game's rate, and a press lands on the rope as it would there.
#pragma once

#include <functional>

namespace app {

/// How many equal game frames `seconds` of displayed frame runs as at `frameRate` frames a
/// second: the number of ticks it lasts, rounded, and at least one.
int GameFramesIn(double seconds, int frameRate);

/// Runs `seconds` of displayed time as `GameFramesIn` equal game frames, calling `frame` with
/// each one's length; stops when it returns false, and then returns false.
bool RunGameFrames(double seconds, int frameRate, const std::function<bool(float)>& frame);

}  // namespace app
