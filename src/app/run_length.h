// How long a run goes, for the window and the headless loop alike: --frames N frames, or
// --seconds S of the game's own clock, each frame counting one tick of the frame rate in effect
// when it runs (FPSLocker may set it on the first frame: at 30 frames a second, --seconds 2 is
// 60 frames), or a default.
#pragma once

#include <cstdint>

#include "app/options.h"

namespace app {

class RunLength {
  public:
    /// `defaultFrames` when `o` sets neither; negative runs until something else ends the run.
    RunLength(const Options& o, int defaultFrames);
    /// True while another frame may run, `framesRun` frames in.
    bool More(int64_t framesRun) const;
    /// Counts a frame that ran at `frameRate` frames a second.
    void Count(int frameRate);

  private:
    int64_t frames_ = -1;
    double seconds_ = -1;
    double elapsed_ = 0;
};

}  // namespace app
