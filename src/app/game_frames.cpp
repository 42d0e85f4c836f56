#include "app/game_frames.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
int RateOrDefault(int frameRate) {
    return frameRate > 0 ? frameRate : 60;
}
}  // namespace

int GameFrames::Due(double seconds, int frameRate) {
    const double tick = 1.0 / RateOrDefault(frameRate);
    if (seconds > 0)
        owed_ += seconds;
    const auto due = static_cast<int>(std::max(0.0, std::round(owed_ / tick)));
    owed_ -= due * tick;
    return due;
}

bool GameFrames::Run(double seconds, int frameRate, const std::function<bool(float)>& frame) {
    const auto tick = static_cast<float>(1.0 / RateOrDefault(frameRate));
    for (int i = Due(seconds, frameRate); i > 0; --i)
        if (!frame(tick))
            return false;
    return true;
}

}  // namespace app
