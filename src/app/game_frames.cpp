#include "app/game_frames.h"

#include <algorithm>
#include <cmath>

namespace app {

int GameFramesIn(double seconds, int frameRate) {
    if (!(seconds > 0) || frameRate <= 0)
        return 1;
    // Rounded, not rounded up: the game frames then average a tick, so a run of --seconds S
    // counted in ticks covers about S of the game's time, and none is longer than 1.5 ticks.
    return std::max(1, static_cast<int>(std::lround(seconds * frameRate)));
}

bool RunGameFrames(double seconds, int frameRate, const std::function<bool(float)>& frame) {
    const int n = GameFramesIn(seconds, frameRate);
    const auto each = static_cast<float>(std::max(0.0, seconds) / n);
    for (int i = 0; i < n; ++i)
        if (!frame(each))
            return false;
    return true;
}

}  // namespace app
