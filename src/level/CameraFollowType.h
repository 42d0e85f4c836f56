// How the camera target follows the player: behind it at a marker's height, from the side, or
// at the finish.
#pragma once

enum class CameraFollowType : int { Behind = 0, Side = 1, Win = 2 };

constexpr bool IsKnownValue(CameraFollowType t) {
    return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 2;
}
