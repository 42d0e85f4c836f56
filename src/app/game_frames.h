// The window and the browser draw when the display lets them, which on a slow machine or a busy
// page is 20 frames a second or fewer, and never quite evenly. The game is played in frames of
// exactly one tick of its own frame rate whatever the display's rate, as headless runs are: a
// long displayed frame runs several, and time left over waits for the next displayed frame. So
// the hamster's run, its animation and its balance follow the course they follow at the game's
// rate, a press lands on the rope as it would there, and --seconds S covers S of game time.
#pragma once

#include <functional>

namespace app {

class GameFrames {
  public:
    /// How many game frames of one tick at `frameRate` are due after `seconds` more of
    /// displayed time: the display time owed, in ticks, rounded (so a display at the game's rate
    /// with some jitter runs one a frame), and what is not run stays owed.
    int Due(double seconds, int frameRate);
    /// Runs the game frames due, calling `frame` with each one's length; stops when it returns
    /// false, and then returns false.
    bool Run(double seconds, int frameRate, const std::function<bool(float)>& frame);

  private:
    double owed_ = 0;  // displayed seconds not yet played, within half a tick either way
};

}  // namespace app
