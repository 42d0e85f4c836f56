/*
 * A frame count wins over seconds; the default applies when neither is set.
 */
#include "app/run_length.h"

#include <algorithm>

namespace app {

RunLength::RunLength(const Options& o, int defaultFrames) {
    if (o.frames)
        frames_ = *o.frames;
    else if (o.seconds)
        seconds_ = *o.seconds;
    else
        frames_ = defaultFrames;
}

bool RunLength::More(int64_t framesRun) const {
    // Ten ticks of 0.1 sum to just under 1; the margin prevents an eleventh frame.
    if (seconds_ >= 0)
        return elapsed_ + 1e-9 < seconds_;
    return frames_ < 0 || framesRun < frames_;
}

void RunLength::Count(int frameRate) {
    elapsed_ += 1.0 / std::max(1, frameRate);
}

}  // namespace app
